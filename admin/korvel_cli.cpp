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
// FOLDER is the program folder, by default the one this executable is in. The exit code is
// 0 on success, 1 when the work failed and 2 for a wrong command line or Connection file.
#include "admin/backup_copy.h"
#include "app/connection_file.h"
#include "data/db_credentials.h"
#include "data/db_messages.h"
#include "data/fb/db_error.h"
#include "tools/db_create.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <exception>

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

int initdb(const QString& dir) {
    if (!QFileInfo::exists(dir + QLatin1String(kConnectionFileName))) {
        const QString error =
            writeConnectionFile(dir, QStringLiteral("local"), QStringLiteral("127.0.0.1"),
                                QLatin1String(kLocalPathKeyword));
        if (!error.isEmpty()) {
            say(stderr, error);
            return kFailed;
        }
        say(stdout, QStringLiteral("Создан файл Connection: ") +
                        QDir::toNativeSeparators(dir + QLatin1String(kConnectionFileName)));
    }
    const ConnectionSettings connection = readConnectionFile(dir);
    if (connection.ok()) {
        say(stderr, QStringLiteral("База данных уже существует: ") + connection.basePath);
        return kFailed;
    }
    if (connection.status != ConnectionSettings::Status::DatabaseMissing) {
        say(stderr, connection.message);
        return kUsage;
    }
    try {
        createDatabase(connection.databaseName, loadDbCredentials(dir));
    } catch (const fb::DbError& e) {
        say(stderr, userMessage(e));
        return kFailed;
    } catch (const std::exception& e) {
        say(stderr, QString::fromLocal8Bit(e.what()));
        return kFailed;
    }
    say(stdout, QStringLiteral("Создана база данных: ") + connection.basePath);
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString dir = QCoreApplication::applicationDirPath();
    const qsizetype dirAt = args.indexOf(QStringLiteral("--dir"));
    if (dirAt >= 0) {
        if (dirAt + 1 >= args.size())
            return usage();
        dir = QFileInfo(args.at(dirAt + 1)).absoluteFilePath();
        args.remove(dirAt, 2);
    }
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    if (args.size() != 1)
        return usage();
    if (args.first() == QLatin1String("backup"))
        return backup(dir);
    if (args.first() == QLatin1String("initdb"))
        return initdb(dir);
    return usage();
}
