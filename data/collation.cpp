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

QString searchFolded(const QString& typed) {
    // The database lowers WIN1251 text by fixed rules (Cyrillic included), not by the
    // user's locale; the same locale-free Unicode rules keep both sides in step.
    return typed.toLower().replace(u'ё', u'е');
}

QString searchFoldedSql(const QString& column) {
    // Both letters as WIN1251 text, so the column is never turned into another set.
    return QStringLiteral(
               "replace(lower(%1), cast('ё' as varchar(1) character set WIN1251), "
               "cast('е' as varchar(1) character set WIN1251))")
        .arg(column);
}
