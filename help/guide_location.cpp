/*
 * Builds the guide's index path from the program folder and returns its absolute path when it is a
 * readable file, otherwise a warning that ends with the native path it looked at.
 */
#include "help/guide_location.h"

#include <QDir>
#include <QFileInfo>

Result<QString> locateGuide(const QString& trueCurrentDir) {
    const QString path = QDir::cleanPath(trueCurrentDir + QLatin1String(kHelpFolder) +
                                         QLatin1Char('/') + QLatin1String(kGuideIndex));
    const QFileInfo index(path);
    if (!index.isFile() || !index.isReadable())
        return Result<QString>::failed(
            Outcome::warning(QString::fromUtf8(kGuideMissing) + QDir::toNativeSeparators(path)));
    return Result<QString>::of(index.absoluteFilePath());
}
