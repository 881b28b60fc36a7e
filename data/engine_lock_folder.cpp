/*
 * Sets the embedded engine's lock folder through FIREBIRD_LOCK. engineLockFolder reports the
 * folder in force. ownEngineLockFolder offers a private folder only for databases inside the
 * user's data folder. useEngineLockFolder creates that folder for the owner alone and sets the
 * variable.
 */
#include "data/engine_lock_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "data/config/private_folder.h"

namespace {

const char kLockVariable[] = "FIREBIRD_LOCK";
const char kDefaultLockFolder[] = "/tmp/firebird";
const char kOwnLockFolder[] = ".engine-lock";

// The path with its folders resolved where they exist, so that a link or ".." cannot
// take a file out of the data folder unnoticed.
QString resolved(const QString& path) {
    const QFileInfo info(QDir::cleanPath(path));
    const QString dir = info.absoluteDir().canonicalPath();
    return dir.isEmpty() ? info.absoluteFilePath() : dir + QLatin1Char('/') + info.fileName();
}

}  // namespace

QString engineLockFolder() {
    const QString set = qEnvironmentVariable(kLockVariable);
    return set.isEmpty() ? QString::fromLatin1(kDefaultLockFolder) : set;
}

QString ownEngineLockFolder(const QString& databasePath, const QString& userDataDir) {
    const QString data = QFileInfo(userDataDir).canonicalFilePath();
    // The added '/' stops a sibling such as Korvel2 from counting as inside Korvel. A data folder
    // that does not exist yet has no canonical path and gives empty.
    if (data.isEmpty() || !resolved(databasePath).startsWith(data + QLatin1Char('/')))
        return {};
    return QDir(userDataDir).filePath(QLatin1String(kOwnLockFolder));
}

bool useEngineLockFolder(const QString& lockFolder) {
    // A variable that is already set, by the user or earlier, is left as it is.
    if (lockFolder.isEmpty() || qEnvironmentVariableIsSet(kLockVariable))
        return false;
    if (!makePrivateFolder(lockFolder))
        return false;
    return qputenv(kLockVariable, QFile::encodeName(lockFolder));
}
