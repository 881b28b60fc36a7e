#pragma once
#include <QCollatorSortKey>
#include <QString>

// Russian order of texts for in-memory lists: Ё sorts with Е, capitals with small
// letters; letters decide first, and case or the dots of Ё only break ties between texts
// whose letters are the same ("елка" < "Елка" < "ёлка" < "ель").

// Negative, zero or positive as a sorts before, with or after b.
int compareTexts(const QString& a, const QString& b);

// A key whose byte comparison gives the same order: cheaper when one text is compared
// many times, as in sorting a whole list.
QCollatorSortKey textSortKey(const QString& text);

// Searches take Ё for Е, as people type "федоров" for Фёдоров, and ignore case: both the
// typed text and the column are lower-cased and folded before they are compared.
// The typed side (a parameter's value).
QString searchFolded(const QString& typed);
// The statement's side: the SQL expression of a WIN1251 column, folded the same way.
QString searchFoldedSql(const QString& column);
