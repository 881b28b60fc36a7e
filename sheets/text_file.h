#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Text as a file holds it: in the encoding its byte-order mark names (UTF-8, UTF-16 little
// or big endian); without a mark, as UTF-8 when the bytes are valid UTF-8 holding letters
// beyond ASCII (what spreadsheet programs save today; Windows-1251 text with Cyrillic never
// is), otherwise in Windows-1251, the office's code page.
QString decodeText(const QByteArray& bytes);

// The lines of a text, ended by CR LF, LF or CR; a final line end opens no further line.
QStringList textLines(const QString& text);

// The text of a file brought for import. Nullopt, with the message for the person in
// error, when the file cannot be read, is larger than any list (kMaxImportTextBytes or
// kMaxImportLines: far beyond the garages of any cooperative, and every line is held in
// memory several times over), or holds binary data (a NUL character no text file has).
inline constexpr qint64 kMaxImportTextBytes = 64 * 1024 * 1024;
inline constexpr qsizetype kMaxImportLines = 1000000;
std::optional<QString> readImportText(const QString& path, QString* error);
