/*
 * Builds the paths of templates and exported documents, and writes and opens exports. exportPath
 * picks a free name in the Export folder. saveAndOpen writes the bytes through writeFile and then
 * hands the file to openSaved, which can also be called alone for a file written earlier.
 */
#include "documents/document_output.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include "core/desktop_shell.h"

namespace {

// QSaveFile writes to a temporary file and replaces path only on commit, so a failed or short
// write leaves any earlier file at path as it was.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

QString templatePath(const QString& trueCurrentDir, const QString& name) {
    return QDir(trueCurrentDir).filePath(QStringLiteral("Resources/") + name);
}

QString fileStamp(const QDateTime& moment) {
    return moment.toString(QStringLiteral("ddMMyy_hhmmss"));
}

QString fileNamePart(const QString& text) {
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || refused.contains(c))
            c = u'_';
    return out;
}

QString exportPath(const QString& trueCurrentDir, const QString& fileName) {
    QDir dir(trueCurrentDir);
    if (!dir.mkpath(QStringLiteral("Export")))
        return QString();
    const QString path = dir.filePath(QStringLiteral("Export/") + fileName);
    if (!QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    // The loop counts up until a name is free: with "K.rtf" and "K (2).rtf" present the result is
    // "K (3).rtf". completeBaseName keeps every dot but the last, so "a.b.rtf" becomes "a.b
    // (2).rtf".
    for (int n = 2;; ++n) {
        const QString other =
            info.dir().filePath(QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix));
        if (!QFileInfo::exists(other))
            return other;
    }
}

Outcome saveAndOpen(const QByteArray& rtf, const QString& path, DesktopShell& shell) {
    if (path.isEmpty() || !writeFile(path, rtf))
        return Outcome::error(QString::fromUtf8(kExportFailedMessage));
    return openSaved(path, shell);
}

Outcome openSaved(const QString& path, DesktopShell& shell) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!shell.open(path))
        return Outcome::warning(
            QString::fromUtf8(kNotOpenedMessage).arg(QDir::toNativeSeparators(absolute)));
    return Outcome::saved(absolute);
}
