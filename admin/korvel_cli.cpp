// korvel-cli: the office administrator's companion to the program, for a terminal or a
// daily schedule. It works on the database the Connection file beside it names, with the
// database user and password of korvel.ini beside it (or of the environment), as the
// program does.
//
//   korvel-cli backup [--dir FOLDER]   a consistent copy: FOLDER/Backup/ddMMyyyy_hhnnss/KORVEL.FDB
//   korvel-cli initdb [--dir FOLDER]   a new database where Connection points (and a
//                                      Connection file for the file beside the program
//                                      when there is none)
//
// FOLDER is the program folder; by default the one this executable is in, or the user's
// data folder where the program is installed (as the program chooses it). The exit code is
// 0 on success, 1 when the work failed and 2 for a wrong command line or Connection file.
#include "admin/backup_copy.h"
#include "data/config/connection_file.h"
#include "data/config/password_file_check.h"
#include "data/config/program_folder.h"
#include "data/db_credentials.h"
#include "data/fb/engine_shutdown.h"
#include "tools/folder_setup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

enum Exit { kOk = 0, kFailed = 1, kUsage = 2 };

void say(FILE* to, const QString& text) {
    std::fputs(text.toUtf8().constData(), to);
    std::fputc('\n', to);
}

int usage() {
    say(stderr, QStringLiteral("usage: korvel-cli backup [--dir FOLDER]\n"
                               "       korvel-cli initdb [--dir FOLDER]"));
    return kUsage;
}

int backup(const QString& dir) {
    const QString exposed = passwordFileWarning(dir);
    if (!exposed.isEmpty())
        say(stderr, exposed);
    const ConnectionSettings connection = readConnectionFile(dir);
    if (!connection.ok()) {
        say(stderr, connection.message);
        return kUsage;
    }
    const Result<QString> folder = makeBackupCopy(loadDbCredentials(dir), connection.databaseName,
                                                  dir, QDateTime::currentDateTime());
    if (!folder) {
        say(stderr, folder.outcome.message);
        return kFailed;
    }
    say(stdout,
        QStringLiteral("Бэкап базы скопирован в папку ") + QDir::toNativeSeparators(*folder));
    return kOk;
}

int initdb(const ProgramFolder& folder, const QString& installDir) {
    const FolderSetup setup =
        folder.userData ? prepareUserDataFolder(installDir, folder.path, CreateDatabase::AnyMode)
                        : prepareProgramFolder(folder.path, CreateDatabase::AnyMode);
    for (const QString& line : setup.done)
        say(stdout, line);
    if (setup.status == FolderSetup::Status::BadConnection) {
        say(stderr, setup.message);
        return kUsage;
    }
    if (!setup.ready()) {
        say(stderr, setup.message);
        return kFailed;
    }
    if (!setup.databaseCreated) {
        say(stderr, QStringLiteral("База данных уже существует: ") + setup.databasePath);
        return kFailed;
    }
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    // Goes last: the engine stops after everything that used it.
    const fb::EngineShutdownAtExit engine;
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString installDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    ProgramFolder folder = chooseProgramFolder(installDir, userDataFolder());
    const qsizetype dirAt = args.indexOf(QStringLiteral("--dir"));
    if (dirAt >= 0) {
        if (dirAt + 1 >= args.size())
            return usage();
        folder = {QFileInfo(args.at(dirAt + 1)).absoluteFilePath(), false};
        if (!folder.path.endsWith(QLatin1Char('/')))
            folder.path += QLatin1Char('/');
        args.remove(dirAt, 2);
    }
    if (args.size() != 1)
        return usage();
    useOwnEngineLocks(folder, installDir);
    if (args.first() == QLatin1String("backup"))
        return backup(folder.path);
    if (args.first() == QLatin1String("initdb"))
        return initdb(folder, installDir);
    return usage();
}
