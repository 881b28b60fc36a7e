// korvel-gen PATH [--garages N] [--years Y] [--seed S] [--today YYYY-MM-DD]: fills a
// database with a generated cooperative for demonstrations and timing. Creates the file
// when it is missing; refuses a database that already holds garages.
#include "data/db_credentials.h"
#include "data/fb/attachment.h"
#include "data/fb/db_error.h"
#include "data/fb/engine_shutdown.h"
#include "data/journal_triggers.h"
#include "tools/db_create.h"
#include "tools/generator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <exception>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "korvel-gen: %s\n", qPrintable(message));
    return 1;
}

bool readInt(const QCommandLineParser& p, const QString& name, int min, int& out) {
    if (!p.isSet(name))
        return true;
    bool ok = false;
    const int v = p.value(name).toInt(&ok);
    if (!ok || v < min)
        return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Goes last: the engine stops after everything that used it.
    const fb::EngineShutdownAtExit engine;
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Fills a database with a generated garage cooperative."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("PATH"), QStringLiteral("database file"));
    parser.addOption({QStringLiteral("garages"), QStringLiteral("number of garages"),
                      QStringLiteral("N"), QStringLiteral("2000")});
    parser.addOption({QStringLiteral("years"), QStringLiteral("years of history"),
                      QStringLiteral("Y"), QStringLiteral("10")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("random seed"), QStringLiteral("S"),
                      QStringLiteral("1")});
    parser.addOption({QStringLiteral("today"), QStringLiteral("last day of the history"),
                      QStringLiteral("YYYY-MM-DD")});
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        return fail(
            QStringLiteral("usage: korvel-gen PATH [--garages N] [--years Y] [--seed S] "
                           "[--today YYYY-MM-DD]"));

    GenOptions opt;
    int seed = 1;
    if (!readInt(parser, QStringLiteral("garages"), 1, opt.garages) ||
        !readInt(parser, QStringLiteral("years"), 1, opt.years) ||
        !readInt(parser, QStringLiteral("seed"), 0, seed))
        return fail(
            QStringLiteral("--garages and --years take a positive number, --seed a "
                           "number from 0"));
    opt.seed = quint32(seed);
    if (parser.isSet(QStringLiteral("today"))) {
        opt.today = QDate::fromString(parser.value(QStringLiteral("today")), Qt::ISODate);
        if (!opt.today.isValid())
            return fail(QStringLiteral("--today takes a date as YYYY-MM-DD"));
    }
    opt.progress = [](const QString& line) { std::fprintf(stderr, "  %s\n", qPrintable(line)); };

    const QString path = QFileInfo(parser.positionalArguments().at(0)).absoluteFilePath();
    const DbCredentials cred = loadDbCredentials(QCoreApplication::applicationDirPath());
    const bool created = !QFileInfo::exists(path);
    try {
        if (created) {
            createDatabase(path, cred);
            std::printf("Created %s\n", qPrintable(path));
        }
        GenStats stats;
        fb::ConnectionParams params;
        params.database = path;
        params.user = cred.user;
        params.password = cred.password;
        {
            // Millions of rows: synchronous page writes would make the load wait on the
            // disk for most of its time. The file gets them back below, whatever happens.
            params.forcedWrites = false;
            struct Restore {
                fb::ConnectionParams p;
                ~Restore() {
                    p.forcedWrites = true;
                    try {
                        fb::Attachment::connect(p);
                    } catch (const fb::DbError&) {
                        // a file that cannot be attached now is reported by the load itself
                    }
                }
            } restore{params};
            auto att = fb::Attachment::connect(params);
            // A generated past is no change anybody made: the journal starts after it.
            switchJournalTriggers(*att, false);
            stats = generate(*att, opt);
            switchJournalTriggers(*att, true);
        }
        for (auto it = stats.rows.cbegin(); it != stats.rows.cend(); ++it)
            std::printf("%-12s %10lld\n", qPrintable(it.key()), it.value());
        const double seconds = double(stats.elapsedMs) / 1000.0;
        std::printf("%-12s %10lld rows in %.1f s, %.0f rows/s\n", "total", stats.totalRows(),
                    seconds, stats.rowsPerSecond());
        return 0;
    } catch (const fb::DbError& e) {
        if (created)
            QFile::remove(path);
        return fail(e.message());
    } catch (const std::exception& e) {
        if (created)
            QFile::remove(path);
        return fail(QString::fromUtf8(e.what()));
    }
}
