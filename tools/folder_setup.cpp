#include "tools/folder_setup.h"

#include "data/config/connection_file.h"
#include "data/config/local_prefs.h"
#include "data/config/private_folder.h"
#include "data/db_credentials.h"
#include "data/db_messages.h"
#include "data/fb/db_error.h"
#include "tools/db_create.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <exception>

namespace {

const char kResourcesFolder[] = "Resources";
// The program's own read-only files that the program looks for in its working folder.
const char kGuideFolder[] = "Help";

FolderSetup failed(FolderSetup s, FolderSetup::Status status, const QString& message) {
    s.status = status;
    s.message = message;
    return s;
}

// Copies from into to unless to exists; a copy is left readable by the owner only when
// privateFile says so. Empty on success, otherwise the reason.
QString copyMissing(const QString& from, const QString& to, bool privateFile) {
    if (QFileInfo::exists(to) || !QFileInfo(from).isFile())
        return {};
    if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !QFile::copy(from, to))
        return QStringLiteral("Не удалось скопировать %1 в %2").arg(from, to);
    // A copy keeps the read-only mode of an installed file; the user must be able to edit it.
    const QFileDevice::Permissions mode =
        privateFile ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                    : QFile::permissions(to) | QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile::setPermissions(to, mode);
    return {};
}

}  // namespace

FolderSetup prepareProgramFolder(const QString& dir, CreateDatabase where) {
    using Status = FolderSetup::Status;
    FolderSetup s;
    const QString connectionFile = dir + QLatin1String(kConnectionFileName);
    if (!QFileInfo::exists(connectionFile)) {
        const QString error =
            writeConnectionFile(dir, QStringLiteral("local"), QStringLiteral("127.0.0.1"),
                                QLatin1String(kLocalPathKeyword));
        if (!error.isEmpty())
            return failed(s, Status::Failed, error);
        s.done << QStringLiteral("Создан файл Connection: ") +
                      QDir::toNativeSeparators(connectionFile);
    }

    const ConnectionSettings connection = readConnectionFile(dir);
    s.databasePath = connection.basePath;
    if (connection.ok())
        return s;
    if (connection.status != ConnectionSettings::Status::DatabaseMissing)
        return failed(s, Status::BadConnection, connection.message);
    if (where == CreateDatabase::LocalOnly && !isLocalMode(connection.vers))
        return s;  // start-up reports the missing file as it always has

    try {
        createDatabase(connection.databaseName, loadDbCredentials(dir));
    } catch (const fb::DbError& e) {
        return failed(s, Status::Failed, userMessage(e));
    } catch (const std::exception& e) {
        return failed(s, Status::Failed, QString::fromLocal8Bit(e.what()));
    }
    s.databaseCreated = true;
    s.done << QStringLiteral("Создана база данных: ") + connection.basePath;
    return s;
}

FolderSetup prepareUserDataFolder(const QString& installDir, const QString& dataDir,
                                  CreateDatabase where) {
    using Status = FolderSetup::Status;
    // Contracts and receipts under Export/, the database and its copies hold the owners'
    // personal data: no other account of the computer may read them.
    if (!makePrivateFolder(dataDir))
        return failed({}, Status::Failed, QStringLiteral("Не удалось создать папку ") + dataDir);

    const QString resources = installDir + QLatin1String(kResourcesFolder);
    QDirIterator it(resources, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = dataDir + QLatin1String(kResourcesFolder) + QLatin1Char('/') +
                           QDir(resources).relativeFilePath(from);
        const QString error = copyMissing(from, to, false);
        if (!error.isEmpty())
            return failed({}, Status::Failed, error);
    }
    // The guide stays the installed one: a link follows every upgrade of the package. Without
    // it the program only says the guide is missing, so a failed link stops nothing.
    const QString guide = QLatin1String(kGuideFolder);
    if (QFileInfo(installDir + guide).isDir() && !QFileInfo::exists(dataDir + guide))
        QFile::link(installDir + guide, dataDir + guide);

    // What an administrator prepared for every user of this machine (a server's address,
    // the database password) is the starting point of each user's own copy.
    const QString connection = QLatin1String(kConnectionFileName);
    QString error = copyMissing(installDir + connection, dataDir + connection, false);
    if (error.isEmpty())
        error = copyMissing(localPrefsFile(installDir), localPrefsFile(dataDir), true);
    if (!error.isEmpty())
        return failed({}, Status::Failed, error);

    return prepareProgramFolder(dataDir, where);
}
