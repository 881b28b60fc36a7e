// korvel-initdb                  makes the program folder ready, as korvel-cli initdb does:
//                                 a Connection for KORVEL.FDB beside the program when there is
//                                 none, and the database it names when missing. The folder is
//                                 this executable's, or the user's data folder where the
//                                 program is installed.
// korvel-initdb PATH              a new database file with the schema, the seed rows and the
//                                 administrator admin / 649; HOST:PATH (or HOST/PORT:PATH)
//                                 has a server create it.
// korvel-initdb --upgrade PATH    brings a file of an office's earlier installation up to this
//                                 schema, as the program does when it opens one, and says what
//                                 it changed. For a file on a server it also grants the
//                                 workplaces' database user what the program needs on every
//                                 object, those the upgrade made included.
// Database user and password come from korvel.ini in the program folder or from the
// environment, as for the program.
#include "data/config/program_folder.h"
#include "data/db_credentials.h"
#include "data/fb/attachment.h"
#include "data/fb/db_error.h"
#include "data/fb/engine_shutdown.h"
#include "data/program_user.h"
#include "data/schema_upgrade.h"
#include "tools/db_create.h"
#include "tools/folder_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <exception>

namespace {

void printUpgrade(const QString& path, const SchemaUpgrade& done) {
    if (done.changedNothing()) {
        std::printf("%s is up to date; nothing changed\n", qPrintable(path));
        return;
    }
    std::printf("Upgraded %s\n", qPrintable(path));
    for (const QString& column : done.widenedColumns)
        std::printf("  %s widened\n", qPrintable(column));
    for (const QString& column : done.addedColumns)
        std::printf("  %s added\n", qPrintable(column));
    for (const QString& table : done.createdTables)
        std::printf("  table %s created\n", qPrintable(table));
    for (const QString& index : done.createdIndexes)
        std::printf("  index %s created\n", qPrintable(index));
    for (const QString& object : done.createdObjects)
        std::printf("  %s created\n", qPrintable(object));
    for (const QString& trigger : done.createdTriggers)
        std::printf("  trigger %s made\n", qPrintable(trigger));
    if (done.passwordsHashed > 0)
        std::printf("  %d passwords hashed\n", done.passwordsHashed);
}

int prepareFolder(const ProgramFolder& folder) {
    const QString installDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const FolderSetup setup =
        folder.userData ? prepareUserDataFolder(installDir, folder.path, CreateDatabase::AnyMode)
                        : prepareProgramFolder(folder.path, CreateDatabase::AnyMode);
    for (const QString& line : setup.done)
        std::printf("%s\n", qPrintable(line));
    if (!setup.ready()) {
        std::fprintf(stderr, "korvel-initdb: %s\n", qPrintable(setup.message));
        return 1;
    }
    if (setup.done.isEmpty())
        std::printf("%s is ready; nothing changed\n", qPrintable(folder.path));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Goes last: the engine stops after everything that used it.
    const fb::EngineShutdownAtExit engine;
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool upgrade = !args.isEmpty() && args.first() == QLatin1String("--upgrade");
    if (upgrade)
        args.removeFirst();
    const ProgramFolder folder = programFolderOfThisExecutable();
    useOwnEngineLocks(folder, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    if (args.isEmpty() && !upgrade)
        return prepareFolder(folder);
    if (args.size() != 1) {
        std::fprintf(stderr,
                     "usage: korvel-initdb\n       korvel-initdb PATH\n"
                     "       korvel-initdb --upgrade PATH\n");
        return 1;
    }
    // A file here is named by its full path; "host:path" or "host/port:path" names a file
    // on a server, which then creates or opens it.
    const QString& arg = args.first();
    const bool onServer =
        !QDir::isAbsolutePath(arg) && arg.contains(QLatin1Char(':')) && !QFileInfo::exists(arg);
    const QString path = onServer ? arg : QFileInfo(arg).absoluteFilePath();
    const DbCredentials cred = loadDbCredentials(folder.path);
    try {
        if (upgrade) {
            const auto att = fb::Attachment::connect(cred.connectionParams(path));
            printUpgrade(path, upgradeSchema(*att));
            if (onServer) {
                const int objects = grantProgramUser(*att);
                std::printf("Rights of %s on %d objects granted\n", kProgramDbUser, objects);
            }
        } else {
            createDatabase(path, cred);
            std::printf("Created %s\n", qPrintable(path));
        }
    } catch (const fb::DbError& e) {
        std::fprintf(stderr, "korvel-initdb: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvel-initdb: %s\n", e.what());
        return 1;
    }
    return 0;
}
