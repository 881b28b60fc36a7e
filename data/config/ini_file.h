#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// korvel.ini as the administrator wrote it. The file also holds the database password, so
// it is never read or written through a settings class that escapes, splits or re-quotes
// values: a password "ab,cd", "@x", "a\b" or "x;y" must read back exactly so.
//
// Reading: sections and keys match without regard to case; a value is everything after the
// first "=" to the end of the line, with the spaces around it trimmed, and one pair of
// double quotes around the whole value is removed (so "  a, b " keeps its spaces). Lines
// starting with ";" or "#" are comments. When a key is written twice, the last one counts.
//
// Writing: only the lines of the keys written change. A key that is there is rewritten in
// its line; a missing key is added after the last line of its section; a missing section
// is added at the end of the file. Every other byte (values, comments, blank lines, order,
// line endings) stays as it was.

using IniValues = QList<QPair<QString, QString>>;  // key, value, in the order to add them

// The keys of one section (lower case) with their values; empty when the file or the
// section is missing.
QHash<QString, QString> iniSection(const QByteArray& text, const QString& section);
QHash<QString, QString> readIniSection(const QString& path, const QString& section);

// The text with the keys of one section set. Values are single lines; one with a line break
// is not written and nothing changes (returns the text as it was, ok false).
QByteArray withIniValues(const QByteArray& text, const QString& section, const IniValues& values,
                         bool* ok = nullptr);

// The same on the file: replaced whole (never left half-written), keeping its permissions.
// An unchanged file is not touched. False when it could not be read or written.
bool writeIniValues(const QString& path, const QString& section, const IniValues& values);
