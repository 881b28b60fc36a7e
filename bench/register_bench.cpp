// Timing of the register on generated cooperatives: opening it (statement to filled
// model), the engine's own fetch of the same rows, and the debtor search set-wise against
// the per-garage walk. Run by hand; prints a table.
//
//   korvel-bench [--garages 2000,20000] [--runs 5] [--dir /tmp/korvel-bench]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <functional>
#include "data/fb/attachment.h"
#include "data/fb/statement.h"
#include "data/tdm.h"
#include "register/register_model.h"
#include "register/register_query.h"
#include "tools/db_create.h"
#include "tools/generator.h"

namespace {

struct Timing {
    double median = 0, min = 0, max = 0;
};

// Runs f `runs` times (after one warm-up run) and returns the spread in milliseconds.
Timing measure(int runs, const std::function<void()>& f) {
    f();
    QVector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms << t.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

void printRow(const char* what, const Timing& t) {
    std::printf("  %-44s %10.1f ms  (min %.1f, max %.1f)\n", what, t.median, t.min, t.max);
}

QString ensureDatabase(const QString& dir, int garages) {
    const QString path = QDir(dir).filePath(QStringLiteral("bench-%1.fdb").arg(garages));
    if (QFileInfo::exists(path))
        return path;
    std::printf("generating %d garages into %s ...\n", garages, qPrintable(path));
    std::fflush(stdout);
    createDatabase(path, DbCredentials());
    fb::ConnectionParams p;
    p.database = path;
    p.user = DbCredentials().user;
    p.password = DbCredentials().password;
    auto att = fb::Attachment::connect(p);
    GenOptions options;
    options.garages = garages;
    options.today = QDate(2026, 12, 1);  // fixed, so every run measures the same rows
    const GenStats stats = generate(*att, options);
    std::printf("  %lld rows in %.1f s\n", stats.totalRows(), stats.elapsedMs / 1000.0);
    return path;
}

void benchOne(const QString& path, int garages, int runs) {
    TDM dm;
    dm.connect(path);
    dm.reopenPrices();
    const MainSQL all = registerResetQuery();
    int rowCount = 0;
    std::printf("\n%d garages (%s)\n", garages, qPrintable(path));

    const Timing floor = measure(runs, [&] {
        UnitOfWork uow(dm.attachment(), fb::TxMode::ReadOnly);
        fb::Statement st(uow.transaction(), all.sql);
        rowCount = 0;
        while (st.next())
            ++rowCount;
        uow.transaction().commit();
    });
    printRow("engine fetch of the register rows (floor)", floor);

    RegisterModel model;
    const Timing open = measure(runs, [&] { model.setRows(loadRegister(dm, all, SpotUnits)); });
    printRow("register open: statement to filled model", open);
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
    cli.addHelpOption();
    cli.addOption({"garages", "Comma-separated sizes.", "list", "2000,20000"});
    cli.addOption({"runs", "Timed runs per figure.", "n", "5"});
    cli.addOption({"dir", "Folder for the generated databases.", "dir", "/tmp/korvel-bench"});
    cli.process(app);
    QDir().mkpath(cli.value("dir"));
    try {
        for (const QString& n : cli.value("garages").split(u',', Qt::SkipEmptyParts)) {
            const int garages = n.toInt();
            benchOne(ensureDatabase(cli.value("dir"), garages), garages, cli.value("runs").toInt());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvel-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
