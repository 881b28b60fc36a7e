// Timing of the cash journal and the reports on generated cooperatives: the journal of
// one month and of one year (statement, rows with their purpose and payer texts), the
// year's journal opened as the tab opens it against what the engine alone needs, the
// payment report of a month, the meter report of electricity, and the cash book of a day
// and of a month (the balance before it over every earlier cash operation) with its sheet.
// Run by hand; prints a table.
//
//   korvel-cash-bench [--garages 2000,20000] [--runs 5] [--dir /tmp/korvel-bench]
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
#include "cash/cash_book.h"
#include "cash/cash_commands.h"
#include "cash/cash_journal.h"
#include "core/clock.h"
#include "core/desktop_shell.h"
#include "core/prompter.h"
#include "core/session.h"
#include "data/fb/statement.h"
#include "data/tdm.h"
#include "data/unit_of_work.h"
#include "sheets/cash_book_sheet.h"
#include "sheets/sheet.h"
#include "sheets/xlsx_writer.h"

namespace {

void printRow(const char* what, int rows, const Timing& t) {
    std::printf("  %-36s %7d rows %10.1f ms  (min %.1f, max %.1f)\n", what, rows, t.median, t.min,
                t.max);
}

// Nobody at the screen: the commands measured ask nothing.
struct Silent : Prompter {
    void information(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString&) override {}
    bool confirm(const QString&, Buttons) override { return false; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
};
struct NoShell : DesktopShell {
    bool open(const QString&) override { return false; }
};

// The statement fetched to its last row with no value read: what the engine alone needs.
int fetchAll(TDM& dm, const QString& sql, const QVariantMap& params) {
    UnitOfWork uow(dm.attachment(), fb::TxMode::ReadOnly);
    fb::Statement st(uow.transaction(), sql);
    st.bindAll(params);
    int rows = 0;
    while (st.next())
        ++rows;
    uow.transaction().commit();
    return rows;
}

void printBoth(const char* what, int rows, const WallAndCpu& t) {
    std::printf("  %-36s %7d rows %10.1f ms  (min %.1f, max %.1f), cpu %.1f ms\n", what, rows,
                t.wall.median, t.wall.min, t.wall.max, t.cpu.median);
}

// The year's journal as the tab opens it (the statement, typed rows, the purpose and payer
// texts, the model's rows, the total and its parts), against the engine's floor.
void benchJournalYear(Session& session, const JournalPeriod& year, int runs) {
    CashJournalModel model;
    int rows = 0;
    const CashJournalQuery query{{}, year};
    const WallAndCpu open = measureBoth(runs, [&] {
        Result<RowSet> loaded = openCashJournal(session, query);
        if (!loaded)
            throw std::runtime_error("the journal did not open");
        model.setRows(std::move(*loaded));
        rows = model.rowCount();
        const QString total =
            cashTotalText(model.rows()) + cashJournalPartsText(cashJournalParts(model.rows()));
        if (total.isEmpty())
            throw std::runtime_error("no total");
    });
    printBoth("cash journal, one year", rows, open);
    const WallAndCpu typed = measureBoth(
        runs, [&] { rows = session.tdm.select(query.sql(), query.params()).rowCount(); });
    printBoth("  journal statement, typed rows", rows, typed);
    const WallAndCpu floor =
        measureBoth(runs, [&] { rows = fetchAll(session.tdm, query.sql(), query.params()); });
    printBoth("  engine floor: journal statement", rows, floor);
    const QVariantMap period{{QStringLiteral("D1"), year.d1()}, {QStringLiteral("D2"), year.d2()}};
    const WallAndCpu payers =
        measureBoth(runs, [&] { rows = fetchAll(session.tdm, journalOwnersSql(), period); });
    printBoth("  engine floor: payers statement", rows, payers);
    std::printf("  %-36s %10.2f x wall, %.2f x cpu\n", "open / (journal + payers floor)",
                open.wall.median / (floor.wall.median + payers.wall.median),
                open.cpu.median / (floor.cpu.median + payers.cpu.median));
}

void bench(const QString& path, int garages, int runs) {
    std::printf("\n%d garages (%s)\n", garages, qPrintable(path));
    TDM dm;
    dm.connect(path);
    Silent prompter;
    NoShell shell;
    SystemClock clock;
    Session session(dm, prompter, shell, clock, QDir::tempPath() + u'/');
    session.prv.ZK = 1;

    const JournalPeriod month{QDate(2026, 11, 1), QDate(2026, 11, 30)};
    const JournalPeriod year{QDate(2025, 12, 1), QDate(2026, 11, 30)};
    for (auto [what, period] :
         {std::pair{"journal, one month", month}, std::pair{"journal, one year", year}}) {
        int rows = 0;
        const Timing t = measure(runs, [&, p = period] {
            rows = loadCashJournal(dm, CashJournalQuery{{}, p}).rowCount();
        });
        printRow(what, rows, t);
    }
    benchJournalYear(session, year, runs);
    int rows = 0;
    printRow("payment report, one month", 6, measure(runs, [&] { paymentReport(session, month); }));
    printRow("meter report, electricity", rows,
             measure(runs, [&] { rows = meterReport(session, 2)->rowCount(); }));

    const JournalPeriod day{QDate(2026, 11, 16), QDate(2026, 11, 16)};
    for (auto [what, period] :
         {std::pair{"cash book, one day", day}, std::pair{"cash book, one month", month}}) {
        int entries = 0;
        const Timing t = measure(runs, [&, p = period] {
            const Result<CashBook> book = cashBook(session, p);
            entries = 0;
            for (const CashBookDay& d : book->days)
                entries += int(d.entries.size());
        });
        printRow(what, entries, t);
    }
    const CashBook book = *cashBook(session, month);
    const QString file = QDir::tempPath() + QStringLiteral("/korvel-bench-cash-book.xlsx");
    printRow("cash book sheet, one month", int(book.days.size()),
             measure(runs, [&] { saveXlsx(cashBookSheet(book), file); }));
    QFile::remove(file);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    addSizeOptions(cli);
    cli.process(app);
    QDir().mkpath(cli.value("dir"));
    try {
        for (const QString& n : cli.value("garages").split(u',', Qt::SkipEmptyParts))
            bench(ensureDatabase(cli.value("dir"), n.toInt()), n.toInt(),
                  std::max(1, cli.value("runs").toInt()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
