// Timing of the register on generated cooperatives: opening it (statement to filled
// model) with the engine's default page cache and with the program's cache sized to the
// file, the schema check every connect makes, the engine's own fetch of the register rows,
// and the debtor search set-wise against the per-garage walk. Run by hand; prints a table.
//
//   korvel-bench [--garages 2000,20000] [--runs 5] [--dir /tmp/korvel-bench] [--cache-only]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include "bench/bench_support.h"
#include "data/datasets.h"
#include "data/fb/attachment.h"
#include "data/fb/statement.h"
#include "data/schema_upgrade.h"
#include "data/tdm.h"
#include "register/register_model.h"
#include "register/register_query.h"

namespace {

// Later opens of the register on an attachment of its own; the first attachment to a file
// sets its cache, so each one opens the file anew.
Timing registerOpenWith(const QString& path, const DbCredentials& c, int runs,
                        fb::PageCacheInfo& info) {
    TDM dm(c);
    dm.connect(path);
    dm.reopenPrices();
    info = dm.attachment().pageCache();
    const MainSQL all = registerResetQuery();
    RegisterModel model;
    return measure(runs, [&] { model.setRows(loadRegister(dm, all, SpotUnits)); });
}

// The register open with the program's settings and with the same but no cache size;
// returns the first.
Timing benchCache(const QString& path, int garages, int runs, const DbCredentials& program) {
    std::printf("\n%d garages (%s)\n", garages, qPrintable(path));
    DbCredentials engine = program;
    engine.cachePages = fb::kCacheEngineDefault;
    fb::PageCacheInfo byEngine, byProgram;
    const Timing byDefault = registerOpenWith(path, engine, runs, byEngine);
    printRow("register open, engine's default cache", byDefault);
    const Timing bySize = registerOpenWith(path, program, runs, byProgram);
    printRow("register open, the program's cache", bySize);
    std::printf("  %-44s %10.2f x  (file %lld pages of %d bytes; cache %d against %d pages)\n",
                "default / program's", byDefault.median / bySize.median, byProgram.filePages,
                byProgram.pageSize, byProgram.cachePages, byEngine.cachePages);

    // What every connect adds to find that the file needs no upgrade.
    TDM dm(program);
    dm.connect(path);
    printRow("upgrade check of an up-to-date file",
             measure(runs, [&] { upgradeSchema(dm.attachment()); }));
    return bySize;
}

// The owner search as the search box builds it, Ё taken for Е on both sides ("федоров"),
// against the same search comparing the lower-cased names only, typed as stored
// ("фёдоров"): both find the same garages, so the difference is what the folding costs.
void benchOwnerSearch(TDM& dm, int runs) {
    RegisterCriteria criteria;
    criteria.owner = QStringLiteral("федоров");
    const MainSQL folded = *registerSearchQuery(criteria);
    const MainSQL plain{
        ds::registerSelect() + QStringLiteral("\nwhere g.KOD in (select KOD_GAR from VLAD where "
                                              "lower(FIO) like :P escape '\\')"),
        {{QStringLiteral("P"), containsPattern(QStringLiteral("фёдоров"))}}};
    int foldedRows = 0, plainRows = 0;
    const Timing byFolded =
        measure(runs, [&] { foldedRows = loadRegister(dm, folded, SpotUnits).rowCount(); });
    printRow("owner search, е and ё alike", byFolded);
    const Timing byPlain =
        measure(runs, [&] { plainRows = loadRegister(dm, plain, SpotUnits).rowCount(); });
    printRow("owner search, lower case only", byPlain);
    std::printf("  %-44s %10.2f x  (%d and %d garages found)\n", "е and ё alike / lower case only",
                byFolded.median / byPlain.median, foldedRows, plainRows);
}

// The rest with the program's cache; open is the register open measured with it.
void benchOne(const QString& path, int runs, const Timing& open, const DbCredentials& program) {
    TDM dm(program);
    dm.connect(path);
    dm.reopenPrices();
    const MainSQL all = registerResetQuery();
    int rowCount = 0;

    const Timing floor = measure(runs, [&] {
        UnitOfWork uow(dm.attachment(), fb::TxMode::ReadOnly);
        fb::Statement st(uow.transaction(), all.sql);
        rowCount = 0;
        while (st.next())
            ++rowCount;
        uow.transaction().commit();
    });
    printRow("engine fetch of the register rows (floor)", floor);
    benchOwnerSearch(dm, runs);

    std::printf("  %-44s %10.2f x  (%d rows)\n", "register open / floor",
                open.median / floor.median, rowCount);

    QSet<int> setWise, perGarage;
    const QString debtorSql = debtorKeysSql();
    const Timing fast = measure(runs, [&] {
        const RowSet rows = dm.select(debtorSql);
        setWise.clear();
        for (int r = 0; r < rows.rowCount(); ++r)
            setWise.insert(rows.value(r, 0).toInt());
    });
    printRow("debtor search, one statement", fast);
    // The per-garage walk is slow by nature: one timed run after the warm-up is enough.
    const Timing slow = measure(1, [&] { perGarage = keysOfList(debtorListPerGarage(dm)); });
    printRow("debtor search, ten queries per garage", slow);
    std::printf("  %-44s %10.1f x  (%lld debtors, sets %s)\n", "per-garage / one statement",
                slow.median / fast.median, qlonglong(setWise.size()),
                setWise == perGarage ? "equal" : "DIFFER");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    addSizeOptions(cli);
    cli.addOption({"cache-only", "Only the register open with either page cache."});
    cli.process(app);
    QDir().mkpath(cli.value("dir"));
    // The program's settings: korvel.ini beside this tool and the environment.
    const DbCredentials program = loadDbCredentials(QCoreApplication::applicationDirPath());
    try {
        for (const QString& n : cli.value("garages").split(u',', Qt::SkipEmptyParts)) {
            const int garages = n.toInt();
            const int runs = cli.value("runs").toInt();
            const QString path = ensureDatabase(cli.value("dir"), garages);
            const Timing open = benchCache(path, garages, runs, program);
            if (!cli.isSet("cache-only"))
                benchOne(path, runs, open, program);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvel-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
