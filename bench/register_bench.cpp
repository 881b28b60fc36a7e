// Timing of the register on generated cooperatives: opening it (statement to filled
// model) with the engine's default page cache and with the program's cache sized to the
// file, the first open in a freshly started process against a later one, the schema check
// every connect makes, the engine's own fetch of the register rows, and the debtor search
// set-wise against the per-garage walk. Run by hand; prints a table.
//
//   korvel-bench [--garages 2000,20000] [--runs 5] [--dir /tmp/korvel-bench]
//                [--cache-only | --fresh-only] [--cold-os-cache] [--login-pause MS]
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <stdexcept>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif
#include "bench/bench_support.h"
#include "bench/register_stream.h"
#include "data/datasets.h"
#include "data/fb/attachment.h"
#include "data/fb/statement.h"
#include "data/page_cache_warmup.h"
#include "data/progress.h"
#include "data/schema_upgrade.h"
#include "data/tdm.h"
#include "data/time_zone.h"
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
    return measureRegisterOpen(dm, runs).wall;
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

// The time from the start of a read to its first rows, as the progress hears of them.
class FirstRowsClock : public Progress {
  public:
    FirstRowsClock() { started_.start(); }
    void setTotal(int) override {}
    void setDone(int done) override {
        if (firstRows < 0 && done > 0)
            firstRows = started_.nsecsElapsed() / 1e6;
    }
    bool cancelled() const override { return false; }
    double firstRows = -1;

  private:
    QElapsedTimer started_;
};

// A figure that counts things rather than milliseconds.
const QString kCountOf = QStringLiteral("%1 (count)");

// Wall and processor time (every thread of the process) since the last restart, printed
// for the parent as two figures.
class Lap {
  public:
    Lap() { restart(); }
    void restart() {
        wall_.start();
        cpu_ = std::clock();
    }
    void print(const QString& name) const {
        printFigure(name, wall_.nsecsElapsed() / 1e6);
        printFigure(name + QStringLiteral(", CPU"),
                    double(std::clock() - cpu_) * 1000.0 / CLOCKS_PER_SEC);
    }

  private:
    QElapsedTimer wall_;
    std::clock_t cpu_ = 0;
};

// Page faults of the process so far: each first use of a page of memory.
double pageFaults() {
#ifdef Q_OS_UNIX
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_minflt + r.ru_majflt);
#else
    return 0;
#endif
}

// In a freshly started process: the engine's own steps of the first register statement
// (attach, upgrade check, prepare, first row, last row), then the same statement again.
void freshStages(const QString& path, const DbCredentials& program) {
    Lap lap;
    const std::unique_ptr<fb::Attachment> att =
        fb::Attachment::connect(program.connectionParams(path));
    lap.print("attach");
    lap.restart();
    upgradeSchema(*att);
    lap.print("upgrade check");
    const QString sql = registerResetQuery().sql;
    for (const char* which : {"first", "later"}) {
        const double pagesBefore = double(att->pageReads());
        const double faultsBefore = pageFaults();
        UnitOfWork uow(*att, fb::TxMode::ReadOnly);
        lap.restart();
        fb::Statement st(uow.transaction(), sql);
        lap.print(QStringLiteral("%1 statement: prepared").arg(which));
        st.next();
        lap.print(QStringLiteral("%1 statement: first row").arg(which));
        while (st.next()) {
        }
        lap.print(QStringLiteral("%1 statement: last row").arg(which));
        uow.transaction().commit();
        printFigure(QStringLiteral("%1 statement: %2").arg(which, kCountOf.arg("pages read")),
                    double(att->pageReads()) - pagesBefore);
        printFigure(QStringLiteral("%1 statement: %2").arg(which, kCountOf.arg("page faults")),
                    pageFaults() - faultsBefore);
    }
}

// How a fresh process opens the register: as before the page cache warm-up, as the program
// does now (the warm-up started at the connect, then the login), or after the warm-up ended.
enum class FreshOpen { Cold, Warming, Warmed, Streamed };

// In a freshly started process: the connect as the program makes it, then the register
// open (loadRegister into the model) twice. loginMs stands for the login between the two.
void freshOpen(const QString& path, const DbCredentials& program, FreshOpen how, int loginMs) {
    Lap lap;
    TDM dm(program);
    dm.connect(path);
    lap.print("connect (attach + upgrade check)");
    if (how != FreshOpen::Cold)
        dm.warmPageCache();
    if (how == FreshOpen::Warmed && dm.pageCacheWarmup()) {
        lap.restart();
        dm.pageCacheWarmup()->wait();
        lap.print("page cache warm-up");
    } else {
        QThread::msleep(static_cast<unsigned long>(loginMs));
    }
    dm.reopenPrices();
    if (how == FreshOpen::Streamed) {
        // The program's way: the tab's read on its worker thread, rows into the grid.
        const QVector<StreamedOpen> opens = streamedOpens(dm, 2);
        for (int i = 0; i < 2; ++i) {
            const QString which = i == 0 ? QStringLiteral("first") : QStringLiteral("later");
            printFigure(which + QStringLiteral(" open: first screen"), opens[i].firstScreenMs);
            printFigure(which + QStringLiteral(" open: register open"), opens[i].lastRowMs);
            printFigure(which + QStringLiteral(" open: GUI thread busy at most"),
                        opens[i].longestBusyMs);
        }
        return;
    }
    const MainSQL all = registerResetQuery();
    RegisterModel model;
    for (const char* which : {"first", "later"}) {
        FirstRowsClock clock;
        lap.restart();
        model.setRows(loadRegister(dm, all, SpotUnits, &clock));
        printFigure(QStringLiteral("%1 open: first 64 rows").arg(which), clock.firstRows);
        lap.print(QStringLiteral("%1 open: register open").arg(which));
    }
}

// What a fresh process prints, `runs` processes after one another; with the first open
// against the later one of the same processes.
void benchFreshKind(const QString& title, const QStringList& args, int runs,
                    const std::function<void()>& before) {
    std::printf("  %s\n", qPrintable(title));
    QHash<QString, double> medians;
    for (const auto& [name, timing] : measureFreshProcesses(args, runs, before)) {
        if (name.endsWith(kCountOf.arg(QString())))
            std::printf("    %-42s %10.0f     (min %.0f, max %.0f)\n", qPrintable(name),
                        timing.median, timing.min, timing.max);
        else
            printRow(qPrintable(QStringLiteral("  ") + name), timing);
        medians.insert(name, timing.median);
    }
    for (const char* what :
         {"statement: last row", "open: register open", "open: register open, CPU"}) {
        const double later = medians.value(QStringLiteral("later %1").arg(what));
        if (later > 0)
            std::printf("    %-42s %10.2f x\n",
                        qPrintable(QStringLiteral("first / later %1").arg(what)),
                        medians.value(QStringLiteral("first %1").arg(what)) / later);
    }
}

// The program's register read (the tab's worker thread, batches into the grid) in freshly
// started processes, the warm-up started at the connect as the program starts it.
void benchStreamedFresh(const QString& path, int runs, bool coldOsCache, int loginMs) {
    const std::function<void()> before = [&] {
        if (coldOsCache && !evictFromOsCache(path))
            throw std::runtime_error("the system kept the file in its cache");
    };
    benchFreshKind(
        QStringLiteral("the program's register read in a fresh process, warm-up from the "
                       "connect, login %1 ms")
            .arg(loginMs),
        {QStringLiteral("--fresh-child"), path, QStringLiteral("--login-pause"),
         QString::number(loginMs), QStringLiteral("--fresh-kind"), QStringLiteral("streamed")},
        runs, before);
}

// The first register open in freshly started processes, each figure the median over `runs`
// processes: the engine's steps, the open without the warm-up, with it as the program
// starts it, and after it ended.
void benchFreshProcess(const QString& path, int runs, bool coldOsCache, int loginMs) {
    std::printf("  first open in a fresh process, %d processes each%s\n", runs,
                coldOsCache ? ", the file dropped from the system's cache before each" : "");
    const std::function<void()> before = [&] {
        if (coldOsCache && !evictFromOsCache(path))
            throw std::runtime_error("the system kept the file in its cache");
    };
    const QStringList child{QStringLiteral("--fresh-child"), path, QStringLiteral("--login-pause"),
                            QString::number(loginMs), QStringLiteral("--fresh-kind")};
    benchFreshKind(QStringLiteral("the register statement alone, no warm-up"),
                   child + QStringList{QStringLiteral("stages")}, runs, before);
    benchFreshKind(QStringLiteral("register open, no warm-up"),
                   child + QStringList{QStringLiteral("cold")}, runs, before);
    benchFreshKind(
        QStringLiteral("register open, warm-up from the connect, login %1 ms").arg(loginMs),
        child + QStringList{QStringLiteral("warming")}, runs, before);
    benchFreshKind(QStringLiteral("register open after the warm-up ended"),
                   child + QStringList{QStringLiteral("warmed")}, runs, before);
    benchStreamedFresh(path, runs, coldOsCache, loginMs);
}

// Later opens as the program's tab reads the register, against the engine's floor (the
// statement fetched to its last row) in the same process.
void benchStreamed(const QString& path, int runs, const DbCredentials& program) {
    TDM dm(program);
    dm.connect(path);
    dm.reopenPrices();
    const QString sql = registerResetQuery().sql;
    const Timing floor = measure(runs, [&] {
        UnitOfWork uow(dm.attachment(), fb::TxMode::ReadOnly);
        fb::Statement st(uow.transaction(), sql);
        while (st.next()) {
        }
        uow.transaction().commit();
    });
    QVector<double> first, last, busy;
    const QVector<StreamedOpen> opens = streamedOpens(dm, runs + 1);
    for (int i = 1; i < opens.size(); ++i) {  // the first is the warm-up
        first << opens[i].firstScreenMs;
        last << opens[i].lastRowMs;
        busy << opens[i].longestBusyMs;
    }
    std::printf("  the program's register read, later opens (%d rows)\n", opens.last().rows);
    printRow("  engine fetch of the register rows (floor)", floor);
    printRow("  first screen (50 rows in the grid)", spreadOf(first));
    printRow("  last row in the grid", spreadOf(last));
    printRow("  GUI thread busy at most", spreadOf(busy));
    std::printf("    %-42s %10.2f x\n", "last row / floor", spreadOf(last).median / floor.median);
}

}  // namespace

int main(int argc, char** argv) {
    readTimeZoneOnce();  // as the program does
    // The register's tab is measured on a screen of its own.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser cli;
    addSizeOptions(cli);
    cli.addOption({"cache-only", "Only the register open with either page cache."});
    cli.addOption({"fresh-only", "Only the first register open in fresh processes."});
    cli.addOption({"stream-only",
                   "Only the register as the program's tab reads it: later opens and the "
                   "first open of fresh processes."});
    cli.addOption({"cold-os-cache",
                   "Drop the file from the system's cache before each fresh "
                   "process."});
    cli.addOption({"login-pause",
                   "Milliseconds between the connect and the first open of a "
                   "fresh process, standing for the login.",
                   "ms", "0"});
    // One fresh process, started by the benchmark itself.
    QCommandLineOption child("fresh-child", "", "file");
    QCommandLineOption childKind("fresh-kind", "", "stages|cold|warming|warmed|streamed");
    for (QCommandLineOption* o : {&child, &childKind}) {
        o->setFlags(QCommandLineOption::HiddenFromHelp);
        cli.addOption(*o);
    }
    cli.process(app);
    const int loginMs = cli.value("login-pause").toInt();
    // The program's settings: korvel.ini beside this tool and the environment.
    const DbCredentials program = loadDbCredentials(QCoreApplication::applicationDirPath());
    try {
        if (cli.isSet(child)) {
            const QString kind = cli.value(childKind);
            if (kind == QLatin1String("stages"))
                freshStages(cli.value(child), program);
            else
                freshOpen(cli.value(child), program,
                          kind == QLatin1String("warming")    ? FreshOpen::Warming
                          : kind == QLatin1String("warmed")   ? FreshOpen::Warmed
                          : kind == QLatin1String("streamed") ? FreshOpen::Streamed
                                                              : FreshOpen::Cold,
                          loginMs);
            return 0;
        }
        QDir().mkpath(cli.value("dir"));
        for (const QString& n : cli.value("garages").split(u',', Qt::SkipEmptyParts)) {
            const int garages = n.toInt();
            const int runs = cli.value("runs").toInt();
            const QString path = ensureDatabase(cli.value("dir"), garages);
            if (cli.isSet("stream-only")) {
                std::printf("\n%d garages (%s)\n", garages, qPrintable(path));
                benchStreamed(path, runs, program);
                benchStreamedFresh(path, runs, cli.isSet("cold-os-cache"), loginMs);
                continue;
            }
            if (cli.isSet("fresh-only")) {
                std::printf("\n%d garages (%s)\n", garages, qPrintable(path));
                benchFreshProcess(path, runs, cli.isSet("cold-os-cache"), loginMs);
                continue;
            }
            const Timing open = benchCache(path, garages, runs, program);
            if (cli.isSet("cache-only"))
                continue;
            benchFreshProcess(path, runs, cli.isSet("cold-os-cache"), loginMs);
            benchStreamed(path, runs, program);
            benchOne(path, runs, open, program);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvel-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
