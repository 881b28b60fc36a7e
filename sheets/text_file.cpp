#include "sheets/text_file.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

#include "sheets/sheets_texts.h"

QString decodeText(const QByteArray& bytes) {
    // The decoders keep a sequence cut by the file's end to themselves: a truncated file
    // loses its last character, not its last line.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder d(QStringDecoder::Utf8);
        return d.decode(bytes.mid(3));
    }
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringDecoder::Utf16LE);
        return d.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringDecoder::Utf16BE);
        return d.decode(bytes.mid(2));
    }
    if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; })) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    QStringDecoder d("windows-1251");
    return d.decode(bytes);
}

namespace {

// Calls line(start, length) for each line of the text, ended by CR LF, LF or CR; a final
// line end opens no further line.
template <class OnLine>
void forEachLine(const QString& text, OnLine line) {
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        line(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        line(start, n - start);
}

}  // namespace

QStringList textLines(const QString& text) {
    QStringList lines;
    forEachLine(text, [&](qsizetype start, qsizetype length) { lines << text.mid(start, length); });
    return lines;
}

std::optional<QString> readImportText(const QString& path, QString* error) {
    auto fail = [error](const QString& why) -> std::optional<QString> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(f.errorString());
    if (f.size() > kMaxImportTextBytes)
        return fail(QString::fromUtf8(kImportFileTooLarge));
    const QByteArray bytes = f.read(kMaxImportTextBytes + 1);
    if (bytes.size() > kMaxImportTextBytes)  // a device that did not tell its size
        return fail(QString::fromUtf8(kImportFileTooLarge));
    QString text = decodeText(bytes);
    if (text.contains(QChar(0)))
        return fail(QString::fromUtf8(kImportNotText));
    qsizetype lines = 0;
    forEachLine(text, [&](qsizetype, qsizetype) { ++lines; });
    if (lines > kMaxImportLines)
        return fail(QString::fromUtf8(kImportFileTooLarge));
    return text;
}
