#include "data/config/connection_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace {

const char kCodePage[] = "windows-1251";

const char* const kCommentLines[] = {
    "//4я строка - версия программы: local или server (локальная или сетевая)",
    "//5я строка - IP адрес сервера (локально - 127.0.0.1)",
    "//6я строка - Путь до файла базы .FDB (LocalPath - файл в папке с программой)",
};

// Only status and message are set; every path field stays empty.
ConnectionSettings failure(ConnectionSettings::Status status, const QString& message) {
    ConnectionSettings s;
    s.status = status;
    s.message = message;
    return s;
}

// UTF-8 after a UTF-8 BOM, or when the bytes are valid UTF-8 with something beyond ASCII
// (a Linux editor's save); Windows-1251 otherwise.
QString decodeConnectionText(const QByteArray& bytes) {
    static const QByteArray bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom))
        return QString::fromUtf8(bytes.constData() + bom.size(), bytes.size() - bom.size());
    // Windows-1251 letters almost never form valid UTF-8 sequences, so a file that decodes
    // cleanly and has anything beyond ASCII was saved as UTF-8.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString asUtf8 = utf8(bytes);
    // Pure ASCII reads the same in both encodings, so it falls through to Windows-1251.
    const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Invalid UTF-8 also falls through to Windows-1251.
    if (!utf8.hasError() && !ascii)
        return asUtf8;
    QStringDecoder decode(kCodePage);
    return decode(bytes);
}

}  // namespace

QStringList splitTextLines(const QString& text) {
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(line);
            line.clear();
            // CR LF ends one line, not two: "a\r\nb" gives "a", "b", while "a\r\rb" gives "a", "",
            // "b".
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            line.append(c);
        }
    }
    // Trailing text without a break is kept; a final break adds no empty line, so "a\n" gives one
    // line and "" gives none.
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

bool isLocalMode(const QString& vers) {
    return vers.trimmed().toLower() == QLatin1String("local");
}

QString connectionDatabaseName(const QString& vers, const QString& ipadr, const QString& basePath) {
    if (isLocalMode(vers))
        return basePath;
    return ipadr + QLatin1Char(':') + basePath;
}

ConnectionSettings readConnectionFile(const QString& trueCurrentDir) {
    using Status = ConnectionSettings::Status;
    const QString fileName = trueCurrentDir + QLatin1String(kConnectionFileName);
    if (!QFileInfo(fileName).isFile())
        return failure(Status::FileMissing, QStringLiteral("Не найден файл Connection!"));

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return failure(
            Status::Unreadable,
            QStringLiteral("Не удалось прочитать файл Connection: ") + file.errorString());
    }
    const QStringList lines = splitTextLines(decodeConnectionText(file.readAll()));
    // Indices 3 to 5 need six lines; the first three are skipped whatever they hold.
    if (lines.size() < 6) {
        return failure(Status::Unreadable,
                       QStringLiteral("Файл Connection повреждён: ожидается шесть строк."));
    }

    ConnectionSettings s;
    s.vers = lines.at(3);
    s.ipadr = lines.at(4);
    s.basePath = lines.at(5);
    if (s.basePath.trimmed() == QLatin1String(kLocalPathKeyword))
        s.basePath = trueCurrentDir + QLatin1String(kDefaultDatabaseFile);
    // A relative path is taken from the program folder, never from the process's current
    // one; the messages still show it as written.
    const QString localFile =
        QDir::isAbsolutePath(s.basePath) ? s.basePath : trueCurrentDir + s.basePath;
    // Local mode connects to the resolved localFile; server mode sends basePath as written,
    // prefixed with the address.
    s.databaseName =
        isLocalMode(s.vers) ? localFile : connectionDatabaseName(s.vers, s.ipadr, s.basePath);

    // Made in both modes: in "server" mode the same path must exist on this machine too.
    if (!QFileInfo(localFile).isFile()) {
        // Unlike failure(), every path field stays filled here.
        s.status = Status::DatabaseMissing;
        s.message = QStringLiteral("Файл базы не найден: ") + s.basePath;
    }
    return s;
}

std::optional<QStringList> readConnectionLines(const QString& trueCurrentDir) {
    QFile file(trueCurrentDir + QLatin1String(kConnectionFileName));
    // Missing and unreadable both give nothing, and the line count is not checked.
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return splitTextLines(decodeConnectionText(file.readAll()));
}

QString writeConnectionFile(const QString& trueCurrentDir, const QString& vers,
                            const QString& ipadr, const QString& basePath) {
    QString text;
    for (const char* comment : kCommentLines)
        text += QString::fromUtf8(comment) + QLatin1String("\r\n");
    // Values are checked before anything is written, so a refusal leaves the file as it was.
    for (const QString& value : {vers, ipadr, basePath}) {
        if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
            return QStringLiteral("Значение не может содержать перевод строки.");
        text += value + QLatin1String("\r\n");
    }

    QStringEncoder encode(kCodePage);
    const QByteArray bytes = encode(text);
    // hasError is set when any character has no Windows-1251 form.
    if (encode.hasError())
        return QStringLiteral(
            "Значение содержит символы, которые нельзя записать в файл Connection.");

    QSaveFile file(trueCurrentDir + QLatin1String(kConnectionFileName));
    // QSaveFile replaces the file only on commit, so a short write or failed commit keeps the old
    // file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Не удалось записать файл Connection: ") + file.errorString();
    return {};
}
