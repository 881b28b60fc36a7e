/*
 * Picks the folder the program keeps its files in: either the executable's own folder, or a
 * per-user Korvel folder under the generic data location.
 */
#include "app/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString withSeparator(const QString& dir) {
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

}  // namespace

ProgramFolder chooseProgramFolder(const QString& installDir, const QString& userDataDir) {
    const QString own = withSeparator(installDir);
    const bool installed = QFileInfo::exists(own + QLatin1String(kInstalledMarker));
    // Example: a writable folder without the marker gives {own, false}; the marker, or a folder
    // that is not writable, gives the user folder with true.
    if (!installed && QFileInfo(own).isWritable())
        return {own, false};
    return {withSeparator(userDataDir), true};
}

QString userDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Korvel");
}

ProgramFolder programFolderOfThisExecutable() {
    return chooseProgramFolder(QCoreApplication::applicationDirPath(), userDataFolder());
}
