// Timing of the overview ("Сводка") on a generated cooperative with years of history: the
// whole overview as the window reads it (the choice it opens with: the last twelve months,
// every service switched on) and over ten years, each of its three statements alone, and
// the register open on the same attachment, so that the two can be compared. Run by hand;
// prints a table.
//
//   korvel-overview-bench [--garages 2000] [--years 10] [--runs 5] [--dir /tmp/korvel-bench]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <tuple>
#include "bench/bench_support.h"
#include "core/clock.h"
#include "core/desktop_shell.h"
#include "core/rights.h"
#include "core/session.h"
#include "data/fb/engine_shutdown.h"
#include "data/tdm.h"
#include "overview/overview_query.h"
#include "overview/overview_report.h"

namespace {

// The overview must be on the screen within this time.
constexpr double kTargetMs = 2000;

struct NoShell : DesktopShell {
    bool open(const QString&) override { return false; }
};

// The value read, or the program's message as the failure of the whole run.
template <class T>
T valueOf(Result<T> r) {
    if (!r)
        throw std::runtime_error(r.outcome.message.toStdString());
    return std::move(*r);
}

QString servicesText(const QList<int>& services) {
    QStringList names;
    for (const int code : services)
        names << overviewServiceName(code);
    return names.join(QStringLiteral(", "));
}

void bench(const QString& path, int garages, int years, int runs) {
    std::printf("\n%d garages, %d years of history (%s)\n", garages, years, qPrintable(path));
    // The program's settings (korvel.ini beside this tool, the environment): its page cache.
    TDM dm(loadDbCredentials(QCoreApplication::applicationDirPath()));
    dm.connect(path);
    dm.reopenSett();
    dm.reopenPrices();
    QuietPrompter prompter;
    NoShell shell;
    SystemClock clock;
    Session session(dm, prompter, shell, clock, QDir::tempPath() + u'/');
    session.prv.ZK = kLevelView;

    const OverviewChoice year = defaultOverviewChoice(generatedToday(), dm.sett());
    OverviewChoice tenYears = year;
    tenYears.from = year.to.addMonths(1 - kOverviewMaxMonths);
    std::printf("  services: %s\n", qPrintable(servicesText(year.services)));

    const WallAndCpu open = measureRegisterOpen(dm, runs);
    printRow("register open", open);

    WallAndCpu whole[2];
    for (const auto& [i, what, choice] : {std::tuple{0, "overview, 12 months", year},
                                          std::tuple{1, "overview, 120 months", tenYears}}) {
        OverviewReport report;
        whole[i] =
            measureBoth(runs, [&, c = choice] { report = valueOf(loadOverview(session, c)); });
        printRow(what, whole[i]);
        std::printf("    %s: %d months, %d debtors of %d shown\n",
                    qPrintable(overviewPeriodText(choice)), int(report.months.size()),
                    report.totals.debtors, report.debtors.rowCount());
    }

    const QList<int>& services = year.services;
    const std::pair<const char*, std::function<void()>> alone[] = {
        {"  totals and debtors", [&] { valueOf(overviewDebts(session, services)); }},
        {"  months, 12", [&] { valueOf(overviewMonths(session, year.from, year.to, services)); }},
        {"  months, 120",
         [&] { valueOf(overviewMonths(session, tenYears.from, tenYears.to, services)); }},
    };
    for (const auto& [what, read] : alone)
        printRow(what, measureBoth(runs, read));

    for (const auto& [what, t] : {std::pair{"overview, 12 months / register open", whole[0]},
                                  std::pair{"overview, 120 months / register open", whole[1]}})
        std::printf("  %-44s %10.2f x wall, %.2f x cpu  (%s the target of %.0f ms)\n", what,
                    t.wall.median / open.wall.median, t.cpu.median / open.cpu.median,
                    t.wall.median <= kTargetMs ? "within" : "OVER", kTargetMs);
}

}  // namespace

int main(int argc, char** argv) {
    // Goes last: the engine stops after everything that used it.
    const fb::EngineShutdownAtExit engine;
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    addSizeOptions(cli, "2000");
    cli.addOption({"years", "Years of history of the generated cooperative.", "n", "10"});
    cli.process(app);
    try {
        const int years = std::max(1, cli.value("years").toInt());
        for (const QString& n : cli.value("garages").split(u',', Qt::SkipEmptyParts))
            bench(ensureDatabase(cli.value("dir"), n.toInt(), years), n.toInt(), years,
                  std::max(1, cli.value("runs").toInt()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvel-overview-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
