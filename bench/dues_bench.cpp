// Timing of the membership dues on a generated cooperative: a bulk charge of every garage
// (one unit of work a garage, the standard-area method; with the run's record and without
// it, and with the change journal's triggers on and off, with the ratios), the dues tab of the
// garage with the most charges, the charge deletion's search and deletion of the bulk charge, and
// the check before a bulk charge for garages that already hold it. Works on a copy of the database,
// so the file given stays as it was. Run by hand.
//
//   korvel-dues-bench [--garages 2000] [--runs 3] [--dir /tmp/korvel-bench]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include "billing/charge_again.h"
#include "billing/charge_commands.h"
#include "billing/charge_deletion.h"
#include "billing/dues_tab.h"
#include "core/clock.h"
#include "core/desktop_shell.h"
#include "core/prompter.h"
#include "core/session.h"
#include "data/fb/attachment.h"
#include "data/journal_triggers.h"
#include "data/progress.h"
#include "data/tdm.h"

namespace {

// Says yes to every question and prints what it would have shown.
class YesPrompter : public Prompter {
  public:
    void information(const QString& t) override { shown(t); }
    void warning(const QString& t) override { shown(t); }
    void error(const QString& t) override { shown(t); }
    bool confirm(const QString&, Buttons) override { return true; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }

  private:
    static void shown(const QString& t) { std::printf("  message: %s\n", qPrintable(t)); }
};

class NoShell : public DesktopShell {
  public:
    bool open(const QString&) override { return false; }
};

struct Timing {
    double median = 0, min = 0, max = 0;
};

Timing spread(QVector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

double elapsed(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

void printRow(const char* what, const Timing& t) {
    std::printf("  %-46s %10.1f ms  (min %.1f, max %.1f)\n", what, t.median, t.min, t.max);
}

// The generated cooperative (as korvel-bench makes it), copied to a scratch file.
QString scratchCopy(const QString& dir, int garages) {
    const QString source = QDir(dir).filePath(QStringLiteral("bench-%1.fdb").arg(garages));
    if (!QFileInfo::exists(source)) {
        const QString gen = QDir(QCoreApplication::applicationDirPath()).filePath("korvel-gen");
        if (QProcess::execute(
                gen, {source, "--garages", QString::number(garages), "--today", "2026-12-01"}) != 0)
            throw std::runtime_error("korvel-gen failed");
    }
    const QString copy = QDir(dir).filePath(QStringLiteral("dues-%1.fdb").arg(garages));
    QFile::remove(copy);
    if (!QFile::copy(source, copy))
        throw std::runtime_error("cannot copy the database");
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

QList<int> column(const RowSet& rows, const char* name) {
    QList<int> out;
    for (int i = 0; i < rows.rowCount(); ++i)
        out << rows.value(i, QLatin1String(name)).toInt();
    return out;
}

// The bulk charge of every garage done two ways (a and b), in turn and in alternating
// order, so that both meet the same state of the file; setWay switches before each charge
// and says how the run is recorded. Each charge is found and deleted again (timed too).
// The first run warms up.
struct TwoWays {
    QVector<double> a, b, search, removal;
};

TwoWays bulkChargesTwoWays(Session& s, const QList<int>& garages, int runs, const QString& tag,
                           const std::function<RunRecord(bool a)>& setWay) {
    TwoWays out;
    for (int run = 0; run <= runs; ++run) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool a = (run + turn) % 2 == 0;
            const RunRecord record = setWay(a);
            ChargeInput in;
            in.method = ChargeMethod::PerStandardArea;
            in.amount = QStringLiteral("1200");
            in.srok = QDateTime(QDate(2030, 1, 31), QTime(0, 0));
            in.nazn = QStringLiteral("%1 %2-%3").arg(tag).arg(run).arg(turn);
            NoProgress none;
            BulkCharge done;
            const double b =
                elapsed([&] { done = acceptBulkCharge(s, in, garages, none, record); });
            if (done.outcome.hasMessage() || done.charged != garages.size())
                throw std::runtime_error("bulk charge failed");
            Result<RowSet> found;
            const double f = elapsed([&] { found = searchCharges(s, {"2030", in.nazn}); });
            if (!found || found->rowCount() != garages.size())
                throw std::runtime_error("search failed");
            const QList<int> charges = column(*found, "KOD");
            const double r = elapsed([&] { deleteSelectedCharges(s, charges); });
            if (run == 0)
                continue;
            (a ? out.a : out.b) << b;
            out.search << f;
            out.removal << r;
        }
    }
    return out;
}

void bench(TDM& dm, int runs) {
    YesPrompter prompter;
    NoShell shell;
    SystemClock clock;
    Session s(dm, prompter, shell, clock, QDir::tempPath() + QLatin1Char('/'));
    s.prv.ZK = 2;
    dm.unitOfWork([](UnitOfWork& uow) { uow.exec("update SETT set SPLOS=18 where KOD=1"); });
    const QList<int> garages = column(dm.select("select KOD from GAR order by NUMGARN"), "KOD");
    std::printf("  %lld garages\n", qlonglong(garages.size()));

    // The bulk charge with its run record (as the program runs it) and without.
    const TwoWays record =
        bulkChargesTwoWays(s, garages, runs, QStringLiteral("Замер"),
                           [](bool a) { return a ? RunRecord::Kept : RunRecord::None; });
    printRow("bulk charge of every garage", spread(record.a));
    printRow("the same without the run's record", spread(record.b));
    std::printf("  %-46s %10.3f\n", "ratio with record / without (medians)",
                spread(record.a).median / spread(record.b).median);

    // As the program runs it, with the change journal's triggers on and switched off.
    const TwoWays journal =
        bulkChargesTwoWays(s, garages, runs, QStringLiteral("Журнал"), [&](bool a) {
            switchJournalTriggers(dm.attachment(), a);
            return RunRecord::Kept;
        });
    switchJournalTriggers(dm.attachment(), true);
    printRow("bulk charge with the change journal", spread(journal.a));
    printRow("the same with the journal's triggers off", spread(journal.b));
    std::printf("  %-46s %10.3f\n", "ratio with journal / without (medians)",
                spread(journal.a).median / spread(journal.b).median);
    printRow("deletion search, one purpose in one year", spread(record.search));
    printRow("deletion of that charge of every garage", spread(record.removal));

    QVector<double> all;
    int rows = 0;
    for (int run = 0; run <= runs; ++run) {
        Result<RowSet> found;
        const double f = elapsed([&] { found = searchCharges(s, {}); });
        rows = found ? found->rowCount() : -1;
        if (run > 0)
            all << f;
    }
    std::printf("  deletion search without conditions: %d rows\n", rows);
    printRow("deletion search without conditions", spread(all));

    s.kodGar = dm.scalar(
                     "select first 1 KOD_GAR from NACHISL group by KOD_GAR "
                     "order by count(*) desc")
                   .toInt();
    const int charges =
        dm.scalar("select count(*) from NACHISL where KOD_GAR=:G", {{"G", s.kodGar}}).toInt();
    QVector<double> tab;
    for (int run = 0; run <= runs; ++run) {
        const double t = elapsed([&] {
            if (!loadChargeLines(s) || !loadDuesBalance(s))
                throw std::runtime_error("dues tab failed");
        });
        if (run > 0)
            tab << t;
    }
    std::printf("  dues tab of garage %d: %d charges\n", s.kodGar, charges);
    printRow("dues tab: charges with what was paid, balance", spread(tab));
}

// The question before a bulk charge over every garage: which of them already hold a charge
// of its purpose and due date, read in one statement, when none does and when all do.
void chargeAgain(TDM& dm, int runs) {
    YesPrompter prompter;
    NoShell shell;
    SystemClock clock;
    Session s(dm, prompter, shell, clock, QDir::tempPath() + QLatin1Char('/'));
    s.prv.ZK = 2;
    const QList<int> garages = column(dm.select("select KOD from GAR order by NUMGARN"), "KOD");
    ChargeInput in;
    in.amount = QStringLiteral("1200");
    in.srok = QDateTime(QDate(2031, 1, 31), QTime(0, 0));
    in.nazn = QStringLiteral("Повторный замер");
    const auto check = [&](QVector<double>& into, int run) {
        Result<QList<int>> chosen;
        const double t = elapsed([&] { chosen = garagesToCharge(s, in, garages); });
        if (!chosen || chosen->size() != garages.size())
            throw std::runtime_error("charge-again check failed");
        if (run > 0)
            into << t;
    };
    QVector<double> none, every;
    for (int run = 0; run <= runs; ++run)
        check(none, run);
    dm.unitOfWork([&](UnitOfWork& uow) {
        uow.exec(
            "insert into NACHISL (KOD, KOD_GAR, SROK, SUMMA, NAZN, TIP_PL, SUM_PL, SUMPER) "
            "select KOD + :BASE, KOD, :SROK, 1200, :NAZN, 1, 1200, 0 from GAR",
            {{"BASE", uow.newKod("NACHISL")}, {"SROK", in.srok}, {"NAZN", in.nazn}});
    });
    for (int run = 0; run <= runs; ++run)
        check(every, run);
    printRow("charged before? no garage holds the charge", spread(none));
    printRow("charged before? every garage holds it (asked)", spread(every));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addHelpOption();
    cli.addOption({"garages", "Size of the cooperative.", "n", "2000"});
    cli.addOption({"runs", "Timed runs per figure.", "n", "3"});
    cli.addOption({"dir", "Folder for the generated databases.", "dir", "/tmp/korvel-bench"});
    cli.process(app);
    QDir().mkpath(cli.value("dir"));
    try {
        const QString path = scratchCopy(cli.value("dir"), cli.value("garages").toInt());
        TDM dm(loadDbCredentials(QCoreApplication::applicationDirPath()));
        dm.connect(path);
        dm.reopenPrices();
        std::printf("%s\n", qPrintable(path));
        bench(dm, cli.value("runs").toInt());
        chargeAgain(dm, cli.value("runs").toInt());
        dm.disconnect();
        QFile::remove(path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvel-dues-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
