// korvel-initdb PATH: creates a new database file with the schema, the seed rows and the
// administrator admin / 649.
// korvel-initdb --upgrade PATH: brings a file of an office's earlier installation up to this
// schema, as the program does when it opens one, and says what it changed.
// Database user and password come from korvel.ini beside this executable or from the
// environment, as for the program.
#include "data/db_credentials.h"
#include "data/fb/attachment.h"
#include "data/fb/db_error.h"
#include "data/schema_upgrade.h"
#include "tools/db_create.h"

#include <QCoreApplication>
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
    if (done.passwordWidened)
        std::printf("  USR.PS widened\n");
    for (const QString& table : done.createdTables)
        std::printf("  table %s created\n", qPrintable(table));
    for (const QString& index : done.createdIndexes)
        std::printf("  index %s created\n", qPrintable(index));
    if (done.passwordsHashed > 0)
        std::printf("  %d passwords hashed\n", done.passwordsHashed);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool upgrade = !args.isEmpty() && args.first() == QLatin1String("--upgrade");
    if (upgrade)
        args.removeFirst();
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: korvel-initdb PATH\n       korvel-initdb --upgrade PATH\n");
        return 1;
    }
    // A file here is named by its full path; anything else may be a server's "host:path".
    const QFileInfo file(args.first());
    const QString path = !upgrade || file.exists() ? file.absoluteFilePath() : args.first();
    const DbCredentials cred = loadDbCredentials(QCoreApplication::applicationDirPath());
    try {
        if (upgrade) {
            const auto att = fb::Attachment::connect(cred.connectionParams(path));
            printUpgrade(path, upgradeSchema(*att));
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
