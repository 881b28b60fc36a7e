#pragma once
#include <QString>

// Typed search values are compared with WIN1251 columns. They are cast to the columns'
// character set with room to spare; a text the character set cannot hold can match
// nothing, so it never reaches the database (which would refuse to compare it).

// Whether a WIN1251 column can hold the text at all.
bool fitsWin1251Columns(const QString& text);

// The SQL for the named parameter cast to WIN1251: "cast(:NAME as varchar(1000) ...)".
QString win1251Param(const QString& name);
