#include "data/config/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include "data/config/connection_file.h"
#include "data/config/private_folder.h"
#include "data/engine_lock_folder.h"

namespace {

QString withSeparator(const QString& dir) {
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

// The file the embedded engine will open for the program folder; empty for a server or a
// Connection that cannot be read (start-up reports it). A data folder without a Connection
// gets the administrator's from installDir, any other folder one for its own KORVEL.FDB.
QString localDatabaseOf(const ProgramFolder& folder, const QString& installDir) {
    const QString& dir = folder.path;
    const bool seeded =
        folder.userData && !QFileInfo::exists(dir + QLatin1String(kConnectionFileName));
    const QString source = seeded ? installDir : dir;
    const ConnectionSettings c = readConnectionFile(source);
    if (c.status == ConnectionSettings::Status::FileMissing)
        return dir + QLatin1String(kDefaultDatabaseFile);
    if (c.status == ConnectionSettings::Status::Unreadable || !isLocalMode(c.vers))
        return {};
    if (!seeded)
        return c.databaseName;
    // The administrator's file names its database relative to the folder it is copied to.
    const QString relative = QDir(source).relativeFilePath(c.databaseName);
    return relative.startsWith(QLatin1String("..")) ? c.databaseName : dir + relative;
}

}  // namespace

ProgramFolder chooseProgramFolder(const QString& installDir, const QString& userDataDir) {
    const QString own = withSeparator(installDir);
    const bool installed = QFileInfo::exists(own + QLatin1String(kInstalledMarker));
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

void useOwnEngineLocks(const ProgramFolder& folder, const QString& installDir) {
    if (folder.userData && !makePrivateFolder(folder.path))
        return;
    // Decided by where the file lies, not by how the folder was chosen: the program and
    // korvel-cli --dir on the same file meet in the same lock folder.
    useEngineLockFolder(ownEngineLockFolder(localDatabaseOf(folder, withSeparator(installDir)),
                                            withSeparator(userDataFolder())));
}
