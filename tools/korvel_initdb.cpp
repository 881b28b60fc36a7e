// korvel-initdb PATH: creates a new database file with the schema, the seed rows and the
// administrator admin / 649. Database user and password come from korvel.ini beside this
// executable or from the environment, as for the program.
#include "data/db_credentials.h"
#include "data/fb/db_error.h"
#include "tools/db_create.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: korvel-initdb PATH\n");
        return 1;
    }
    const QString path = QFileInfo(args.at(1)).absoluteFilePath();
    try {
        createDatabase(path, loadDbCredentials(QCoreApplication::applicationDirPath()));
    } catch (const fb::DbError& e) {
        std::fprintf(stderr, "korvel-initdb: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvel-initdb: %s\n", e.what());
        return 1;
    }
    std::printf("Created %s\n", qPrintable(path));
    return 0;
}
