#pragma once
#include <QHash>
#include <QString>

// The keys of one section of an INI file (lower case) with their values as written: from
// after "=" to the end of the line, the spaces around them trimmed, one pair of double
// quotes around the whole value removed. QSettings would split a value at commas and read
// backslashes as escapes, which loses passwords that hold them. Empty when the file or the
// section is missing.
QHash<QString, QString> readIniSection(const QString& path, const QString& section);
