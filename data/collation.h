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
