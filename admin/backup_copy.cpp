#include "admin/backup_copy.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <filesystem>
#include <system_error>
#include "data/db_messages.h"
#include "data/fb/db_error.h"
#include "data/fb/service.h"

namespace {

const char kCopyFailed[] = "Не удалось создать резервную копию базы данных.";

Outcome copyFailed(const QString& reason) {
    return Outcome::error(QString::fromUtf8(kCopyFailed) + QLatin1Char('\n') + reason);
}

// Where a server would write: the path as this machine names it is the one the server
// gets, so a server on another machine must share the folder under the same name.
QString onEngine(const QString& databaseName, const QString& file) {
    const QString server = fb::serverOf(databaseName);
    return server.isEmpty() ? file : server + QLatin1Char(':') + file;
}

}  // namespace

QString backupFolder(const QString& trueCurrentDir, const QDateTime& now) {
    return trueCurrentDir + QLatin1String(kBackupFolderName) + QLatin1Char('/') +
           now.toString(QStringLiteral("ddMMyyyy_HHmmss"));
}

Result<QString> makeBackupCopy(const DbCredentials& credentials, const QString& databaseName,
                               const QString& trueCurrentDir, const QDateTime& now) {
    const QString folder = backupFolder(trueCurrentDir, now);
    if (!QDir().mkpath(folder))
        return Result<QString>::failed(copyFailed(QStringLiteral("Не удалось создать папку ") +
                                                  QDir::toNativeSeparators(folder)));

    // Names of this copy alone: two copies of one second never write into each other's
    // files, and the finished copy replaces the earlier one only once it is whole.
    const QString unique = QUuid::createUuid().toString(QUuid::Id128);
    const QString fbk = folder + QStringLiteral("/KORVEL-") + unique + QStringLiteral(".fbk");
    const QString part = folder + QStringLiteral("/KORVEL-") + unique + QStringLiteral(".part");
    const QString target = folder + QLatin1Char('/') + QLatin1String(kBackupFileName);
    struct Cleanup {
        QString fbk, part;
        ~Cleanup() {
            QFile::remove(fbk);
            QFile::remove(part);
        }
    } cleanup{fbk, part};

    try {
        fb::ConnectionParams params = credentials.connectionParams(databaseName);
        fb::backupDatabase(params, onEngine(databaseName, fbk));
        params.database = onEngine(databaseName, part);
        fb::restoreDatabase(params, onEngine(databaseName, fbk));
    } catch (const fb::DbError& e) {
        return Result<QString>::failed(copyFailed(userMessage(e)));
    }

    std::error_code error;
    std::filesystem::rename(std::filesystem::path(part.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), error);
    if (error)
        return Result<QString>::failed(copyFailed(QString::fromStdString(error.message())));
    return Result<QString>::of(folder);
}
