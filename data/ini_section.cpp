/*
 * Reads one section of an INI file into a map from lower-cased keys to strings, and returns an
 * empty map when the file cannot be opened. The text is read as UTF-8 with a leading byte order
 * mark dropped. Section names match case-insensitively, and a repeated section adds to the earlier
 * one.
 */
#include "data/ini_section.h"

#include <QFile>

QHash<QString, QString> readIniSection(const QString& path, const QString& section) {
    QHash<QString, QString> values;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    bool inSection = false;
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            inSection =
                line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines with no '=' or with '=' first, and lines starting with ';' or '#', are skipped. A
        // repeated key replaces the earlier value.
        if (!inSection || eq <= 0 || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // One pair of enclosing quotes is stripped, so "a b" gives a b.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        values.insert(line.left(eq).trimmed().toLower(), value);
    }
    return values;
}
