#include "data/collation.h"

#include <QCollator>
#include <QLocale>

namespace {

// Made once per thread: a collator is costly to set up and not safe to share while it
// initialises itself.
const QCollator& russian() {
    thread_local const QCollator collator(QLocale(QLocale::Russian, QLocale::Russia));
    return collator;
}

}  // namespace

int compareTexts(const QString& a, const QString& b) {
    return russian().compare(a, b);
}

QCollatorSortKey textSortKey(const QString& text) {
    return russian().sortKey(text);
}
