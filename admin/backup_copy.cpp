#include "admin/backup_copy.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QUuid>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include "data/db_messages.h"
#include "data/fb/db_error.h"
#include "data/fb/service.h"
#include "data/config/ini_file.h"

namespace {

const char kCopyFailed[] = "Не удалось создать резервную копию базы данных.";

Outcome copyFailed(const QString& reason) {
    return Outcome::error(QString::fromUtf8(kCopyFailed) + QLatin1Char('\n') + reason);
}

// A file on the engine that serves the database: the server's name in front for a server,
// which then takes the path as its own (a server on another machine must reach the folder
// under the same name).
QString onEngine(const QString& databaseName, const QString& file) {
    const QString server = fb::serverOf(databaseName);
    return server.isEmpty() ? file : server + QLatin1Char(':') + file;
}

const char kFolderFormat[] = "ddMMyyyy_HHmmss";
// The engine's intermediate files of one copy, named uniquely so that copies never meet.
const char kScratchPrefix[] = "KORVEL-";
const char* const kScratchPatterns[] = {"KORVEL-*.fbk", "KORVEL-*.part"};

// The moment a folder of Backup/ was named after; invalid for any other folder.
QDateTime folderMoment(const QString& name) {
    return QDateTime::fromString(name, QLatin1String(kFolderFormat));
}

QList<QFileInfo> datedFolders(const QString& backupRoot) {
    QList<QFileInfo> dated;
    const QFileInfoList all = QDir(backupRoot).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& dir : all)
        if (folderMoment(dir.fileName()).isValid())
            dated << dir;
    return dated;
}

void removeScratch(const QString& folder) {
    QDir dir(folder);
    for (const char* pattern : kScratchPatterns)
        for (const QString& name : dir.entryList({QLatin1String(pattern)}, QDir::Files))
            dir.remove(name);
}

// What a copy cut off by a kill or a power cut left: the engine's files (each the size of
// the database) and a folder that never received its copy. Only safe while this process
// holds the folder's lock, so that no running copy is among them.
void removeLeftovers(const QString& backupRoot) {
    for (const QFileInfo& dir : datedFolders(backupRoot)) {
        removeScratch(dir.filePath());
        QDir().rmdir(dir.filePath());  // only when empty
    }
}

// Keeps the newest `keep` copies (by the moment in their names, which is not the order of
// the names) besides the one just made, and never a folder it does not know.
void removeOldCopies(const QString& backupRoot, int keep, const QString& made) {
    if (keep <= 0)
        return;
    QList<QFileInfo> copies;
    for (const QFileInfo& dir : datedFolders(backupRoot))
        if (QFileInfo::exists(dir.filePath() + QLatin1Char('/') + QLatin1String(kBackupFileName)))
            copies << dir;
    std::sort(copies.begin(), copies.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return folderMoment(a.fileName()) > folderMoment(b.fileName());
    });
    int kept = 1;  // the copy just made
    for (const QFileInfo& dir : copies) {
        if (QDir::cleanPath(dir.filePath()) == QDir::cleanPath(made))
            continue;
        if (kept < keep) {
            ++kept;
            continue;
        }
        QDir(dir.filePath()).remove(QLatin1String(kBackupFileName));
        removeScratch(dir.filePath());
        QDir().rmdir(dir.filePath());
    }
}

}  // namespace

int backupsKept(const QString& trueCurrentDir) {
    const QString text =
        readIniSection(trueCurrentDir + QStringLiteral("korvel.ini"), QStringLiteral("Backup"))
            .value(QStringLiteral("keep"));
    bool ok = false;
    const int keep = text.toInt(&ok);
    return ok && keep >= 0 ? keep : kDefaultBackupsKept;
}

QString backupFolder(const QString& trueCurrentDir, const QDateTime& now) {
    return trueCurrentDir + QLatin1String(kBackupFolderName) + QLatin1Char('/') +
           now.toString(QLatin1String(kFolderFormat));
}

Result<QString> makeBackupCopy(const DbCredentials& credentials, const QString& databaseName,
                               const QString& trueCurrentDir, const QDateTime& now,
                               Progress* progress) {
    const QString root = trueCurrentDir + QLatin1String(kBackupFolderName);
    const QString folder = backupFolder(trueCurrentDir, now);
    const auto noFolder = [](const QString& path) {
        return Result<QString>::failed(copyFailed(QStringLiteral("Не удалось создать папку ") +
                                                  QDir::toNativeSeparators(path)));
    };
    if (!QDir().mkpath(root))
        return noFolder(root);
    // Another copy running in this folder (the daily timer, a second program) keeps its
    // files; a lock whose process is gone is taken over.
    QLockFile lock(root + QStringLiteral("/.backup.lock"));
    lock.setStaleLockTime(0);
    const bool tidy = lock.tryLock(0);
    if (tidy)
        removeLeftovers(root);
    if (!QDir().mkpath(folder))
        return noFolder(folder);

    // Names of this copy alone: two copies of one second never write into each other's
    // files, and the finished copy replaces the earlier one only once it is whole.
    const QString unique = QUuid::createUuid().toString(QUuid::Id128);
    const QString scratch = folder + QLatin1Char('/') + QLatin1String(kScratchPrefix) + unique;
    const QString fbk = scratch + QStringLiteral(".fbk");
    const QString part = scratch + QStringLiteral(".part");
    const QString target = folder + QLatin1Char('/') + QLatin1String(kBackupFileName);
    struct Cleanup {
        QString fbk, part, folder;
        ~Cleanup() {
            QFile::remove(fbk);
            QFile::remove(part);
            QDir().rmdir(folder);  // a failed first copy of this moment leaves no empty folder
        }
    } cleanup{fbk, part, folder};

    try {
        fb::ConnectionParams params = credentials.connectionParams(databaseName);
        fb::backupDatabase(params, fbk, progress);
        params.database = onEngine(databaseName, part);
        fb::restoreDatabase(params, fbk, progress);
    } catch (const fb::DbError& e) {
        return Result<QString>::failed(copyFailed(userMessage(e)));
    }

    std::error_code error;
    std::filesystem::rename(std::filesystem::path(part.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), error);
    if (error)
        return Result<QString>::failed(copyFailed(QString::fromStdString(error.message())));
    if (tidy)
        removeOldCopies(root, backupsKept(trueCurrentDir), folder);
    return Result<QString>::of(folder);
}
