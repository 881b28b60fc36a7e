#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Text as a file holds it: in the encoding its byte-order mark names (UTF-8, UTF-16 little
// or big endian), otherwise in Windows-1251, the office's code page.
QString decodeText(const QByteArray& bytes);

// The lines of a text, ended by CR LF, LF or CR; a final line end opens no further line.
QStringList textLines(const QString& text);
