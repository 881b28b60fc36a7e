// Timing of the window "Журнал изменений" on a generated cooperative with a year of journal
// entries (2026, one every ~12 minutes: charges, payments and garage edits of every garage by
// three users): the entries of one month and of one year as the window reads them (the
// statement, the changes in words), the year of one garage, and the list of users. The
// generated file is copied and the entries written into the copy. Run by hand; prints a table.
//
//   korvel-journal-bench [--garages 2000] [--entries 45000] [--runs 5] [--dir /tmp/korvel-bench]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>
#include "admin/change_journal_query.h"
#include "bench/bench_support.h"
#include "core/clock.h"
#include "core/desktop_shell.h"
#include "core/session.h"
#include "data/fb/engine_shutdown.h"
#include "data/tdm.h"
#include "data/unit_of_work.h"

namespace {

struct NoShell : DesktopShell {
    bool open(const QString&) override { return false; }
};

void printRow(const char* what, int rows, const Timing& t) {
    std::printf("  %-34s %7d rows %10.1f ms  (min %.1f, max %.1f)\n", what, rows, t.median, t.min,
                t.max);
}

// The entries in one statement: a payment edited, a charge added, a garage's row changed,
// spread over 2026. The numbers 0..99999 come from five tables of the ten digits.
void writeEntries(TDM& dm, int entries, int garages) {
    QStringList digit;
    for (int d = 0; d < 10; ++d)
        digit << QStringLiteral("select %1 as V from RDB$DATABASE").arg(d);
    const QString digits =
        QLatin1Char('(') + digit.join(QStringLiteral(" union all ")) + QLatin1Char(')');
    const QString numbers =
        QStringLiteral(
            "(select a.V + 10 * b.V + 100 * c.V + 1000 * d.V + 10000 * e.V as N "
            "from %1 a cross join %1 b cross join %1 c cross join %1 d cross join "
            "%1 e)")
            .arg(digits);
    // One record of CHANGES as SQL: NAME US old US new RS.
    auto record = [](const char* column, const char* before, const char* after) {
        return QStringLiteral(
                   "'%1' || ascii_char(31) || '%2' || ascii_char(31) || '%3' || "
                   "ascii_char(30)")
            .arg(QString::fromUtf8(column), QString::fromUtf8(before), QString::fromUtf8(after));
    };
    const QString payment = record("SUMMA", "1500.000000000000", "1000.000000000000") +
                            QStringLiteral(" || ") + record("PRIM", "", "исправлено");
    const QString charge = record("SROK", "", "2026-06-30 00:00:00.0000") + QStringLiteral(" || ") +
                           record("SUMMA", "", "1800.000000000000") + QStringLiteral(" || ") +
                           record("NAZN", "", "Членский взнос 2026") + QStringLiteral(" || ") +
                           record("TIP_PL", "", "1");
    const QString garage = record("DLINA", "6.000000000000000", "6.500000000000000");
    dm.unitOfWork([&](UnitOfWork& uow) {
        uow.exec(QStringLiteral(
                     "insert into ZHURNAL (KOD, MOMENT, PROG_USER, DB_USER, WORKPLACE, "
                     "TABLE_NAME, ROW_KOD, KOD_GAR, NUMGAR, KIND, CHANGES) "
                     "select N + 1, "
                     "dateadd(N * (31536000 / %1) second to timestamp '2026-01-01 00:00:00'), "
                     "decode(mod(N, 3), 0, 'Петрова Мария Ивановна', 1, 'Сидоров Олег "
                     "Петрович', 'вне программы'), 'KORVEL', '192.168.1.' || mod(N, 5), "
                     "decode(mod(N, 3), 0, 'PLATEZ', 1, 'NACHISL', 'GAR'), N, "
                     "mod(N * 7, %2) + 1, cast(mod(N * 7, %2) + 1 as varchar(10)), "
                     "decode(mod(N, 3), 1, 1, 2), decode(mod(N, 3), 0, %3, 1, %4, %5) "
                     "from %6 where N < %1")
                     .arg(entries)
                     .arg(garages)
                     .arg(payment, charge, garage, numbers));
    });
}

void bench(const QString& source, int garages, int entries, int runs) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("KORVEL.FDB"));
    if (!QFile::copy(source, path))
        throw std::runtime_error("cannot copy the generated file");
    TDM dm;
    dm.connect(path);
    writeEntries(dm, entries, garages);
    QuietPrompter prompter;
    NoShell shell;
    SystemClock clock;
    Session session(dm, prompter, shell, clock, folder.path() + u'/');
    session.prv.SP = editLevel(Right::SP);
    std::printf("\n%d garages, %d journal entries in 2026\n", garages, entries);

    ChangeJournalFilter month = defaultJournalFilter(QDate(2026, 11, 15));
    ChangeJournalFilter year{{QDate(2026, 1, 1), QDate(2026, 12, 31)}};
    ChangeJournalFilter garage = year;
    garage.numGar = QStringLiteral("17");
    ChangeJournalFilter payments = month;
    payments.table = QStringLiteral("PLATEZ");
    payments.user = QStringLiteral("Петрова Мария Ивановна");
    for (auto [what, filter] : {std::pair{"journal, one month", month},
                                std::pair{"journal, one month, user + table", payments},
                                std::pair{"journal, one year", year},
                                std::pair{"journal, one year, one garage", garage}}) {
        int rows = 0;
        const Timing t = measure(runs, [&, f = filter] {
            const Result<RowSet> loaded = loadChangeJournal(session, f);
            if (!loaded)
                throw std::runtime_error(loaded.outcome.message.toStdString());
            rows = loaded->rowCount();
        });
        printRow(what, rows, t);
    }
    int users = 0;
    printRow("users to choose from", users,
             measure(runs, [&] { users = int(changeJournalUsers(session)->size()); }));
}

}  // namespace

int main(int argc, char** argv) {
    // Goes last: the engine stops after everything that used it.
    const fb::EngineShutdownAtExit engine;
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    addSizeOptions(cli);
    cli.addOption({"entries", "Journal entries written over 2026.", "n", "45000"});
    cli.process(app);
    try {
        for (const QString& n : cli.value("garages").split(u',', Qt::SkipEmptyParts))
            bench(ensureDatabase(cli.value("dir"), n.toInt()), n.toInt(),
                  cli.value("entries").toInt(), std::max(1, cli.value("runs").toInt()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
