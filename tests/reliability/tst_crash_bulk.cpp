#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>
#include <cstdio>
#include "billing/charge_commands.h"
#include "core/session.h"
#include "data/fb/db_error.h"
#include "data/fb/service.h"
#include "data/progress.h"
#include "data/tdm.h"
#include "documents/bank_receipts.h"
#include "meters/reading_commands.h"
#include "tests/documents/document_files.h"
#include "tests/support/db_validation.h"
#include "tests/support/page_kill.h"
#include "tests/support/scripted_seams.h"
#include "tests/support/test_db.h"
#include "tools/generator.h"

// Power failures during bulk work: a bulk dues charge, a bulk meter reading and a batch of
// bank receipts run over a generated cooperative in a child process that is killed at
// chosen moments. After each kill the database must pass the engine's validation, hold
// every garage's row of the run whole or not at all (for the garages in run order up to
// where it stopped, none after), keep its running number, and offer the run cut short for
// exactly the garages left: going on with it completes the work without doubling anything.

namespace {

enum class Job { Charge, Readings, Receipts };

const char* jobName(Job job) {
    switch (job) {
        case Job::Charge:
            return "charge";
        case Job::Readings:
            return "readings";
        case Job::Receipts:
            return "receipts";
    }
    return "";
}

// What each run stores, so its rows are told apart from the generated history.
const QDate kDay(2024, 3, 1);
constexpr char kPurpose[] = "Взнос на ремонт кровли (после сбоя)";
constexpr char kRate[] = "12,5";  // per square metre
constexpr double kRateValue = 12.5;
constexpr int kResource = 2;  // electricity
constexpr char kUnits[] = "37,5";
constexpr double kUnitsValue = 37.5;
constexpr char kNote[] = "Обход счётчиков после сбоя";

constexpr int kGarages = 150;
constexpr char kChildFlag[] = "--crash-child";

// What the office runs at its desk: the data module on the file and the seams.
struct Office {
    TDM dm;
    ScriptedPrompter prompter;
    ScriptedDesktopShell shell;
    FixedClock clock{QDateTime(kDay, QTime(10, 0))};
    Session session;

    Office(const QString& database, const QString& programDir)
        : session(dm, prompter, shell, clock, programDir) {
        dm.connect(database);
        dm.reopenPrices();
        session.prv.ZK = 2;
        session.good = true;
    }
};

struct JobEnd {
    Outcome outcome;
    int done = 0;
};

// The job's run cut short, as the next start finds it.
Result<std::optional<InterruptedRun>> interruptedJob(Job job, Session& session) {
    switch (job) {
        case Job::Charge:
            return interruptedCharge(session);
        case Job::Readings:
            return interruptedReadings(session, kResource);
        case Job::Receipts:
            return interruptedReceipts(session);
    }
    return Result<std::optional<InterruptedRun>>::of(std::nullopt);
}

// "Да" to the question about it.
JobEnd resumeJob(Job job, Session& session, const InterruptedRun& run, Progress& progress) {
    switch (job) {
        case Job::Charge: {
            const BulkCharge done = resumeBulkCharge(session, run, progress);
            return {done.outcome, done.charged};
        }
        case Job::Readings: {
            const BulkCharge done = resumeBulkReadings(session, run, progress);
            return {done.outcome, done.charged};
        }
        case Job::Receipts: {
            const BankReceiptsRun done = resumeBankReceipts(session, run, progress);
            return {done.outcome, done.stoppedAt ? 0 : int(run.left.size())};
        }
    }
    return {};
}

// The command the window calls for the job, over garages in the order given.
JobEnd runJob(Job job, Session& session, const QList<int>& garages, Progress& progress) {
    switch (job) {
        case Job::Charge: {
            ChargeInput in;
            in.method = ChargeMethod::PerSquareMetre;
            in.amount = QString::fromUtf8(kRate);
            in.srok = QDateTime(kDay.addDays(30), QTime(0, 0));
            in.nazn = QString::fromUtf8(kPurpose);
            const BulkCharge run = acceptBulkCharge(session, in, garages, progress);
            return {run.outcome, run.charged};
        }
        case Job::Readings: {
            const BulkReadingInput in{kDay, QString::fromUtf8(kUnits), QString::fromUtf8(kNote)};
            const BulkCharge run = acceptBulkReadings(session, kResource, in, garages, progress);
            return {run.outcome, run.charged};
        }
        case Job::Receipts: {
            const BankReceiptsRun run = printBankReceipts(session, garages, progress);
            return {run.outcome, run.stoppedAt ? 0 : int(garages.size())};
        }
    }
    return {};
}

// How the child is killed.
enum class Kill {
    AfterLine,     // by the parent, as soon as the child has said it did afterDone garages
    WithinGarage,  // by the parent, a random part of one garage's time after that
    AtWrite,       // by itself, just before a chosen write into a file after that
};

// Tells the parent each garage done, at once: the line is its only news of the child. With
// a page to kill at, arms the kill once the garage afterDone is done (0: before the first).
class LineProgress : public Progress {
  public:
    int afterDone = 0;
    int pageKind = 0;  // as korvelKillAtWrite takes them; 0: no kill
    long nth = 0;

    void setTotal(int) override {}
    void setDone(int done) override {
        std::printf("done %d\n", done);
        std::fflush(stdout);
        if (pageKind != 0 && done == afterDone)
            killAtWrite(pageKind, nth);
    }
    bool cancelled() const override { return false; }
};

// The child: job, database, program folder, garage keys separated by commas, and for a
// kill at a write the garages done first, the kind of page and which one of that kind.
int runChild(const QStringList& args) {
    if (args.size() != 4 && args.size() != 7)
        return 2;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    Job job = Job::Charge;
    for (Job j : {Job::Charge, Job::Readings, Job::Receipts})
        if (args[0] == QLatin1String(jobName(j)))
            job = j;
    QList<int> garages;
    for (const QString& k : args[3].split(u',', Qt::SkipEmptyParts))
        garages << k.toInt();
    try {
        Office office(args[1], args[2]);
        LineProgress progress;
        if (args.size() == 7) {
            progress.afterDone = args[4].toInt();
            progress.pageKind = args[5].toInt();
            progress.nth = args[6].toLong();
            if (progress.afterDone == 0)
                killAtWrite(progress.pageKind, progress.nth);
        }
        const JobEnd end = runJob(job, office.session, garages, progress);
        std::printf("finished %d %s\n", end.done, qPrintable(end.outcome.message));
        return end.outcome.kind == Outcome::Kind::Error ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
}

// How a child run ended.
struct ChildRun {
    int lastDone = 0;     // the last garage the child said it had done
    bool killed = false;  // false when it had ended before the kill
    QString output;
};

// Starts the job in a child and has it killed (SIGKILL) once it has said it did afterDone
// garages: at once; a random part of one garage's time later, so the kill lands anywhere
// in the next garage's work; or by itself just before the nth write of a page of pageKind
// after that (in the next garage's unit of work), or for kAnyWrite of anything into a file.
ChildRun killChild(Job job, const QString& database, const QString& programDir,
                   const QList<int>& garages, int afterDone, Kill how, int pageKind, int nth,
                   QRandomGenerator& random) {
    QStringList keys;
    for (int k : garages)
        keys << QString::number(k);
    QStringList args{QString::fromLatin1(kChildFlag), QString::fromLatin1(jobName(job)), database,
                     programDir, keys.join(u',')};
    QProcess child;
    if (how == Kill::AtWrite) {
        args << QString::number(afterDone) << QString::number(pageKind) << QString::number(nth);
        child.setProcessEnvironment(killAtWriteEnvironment());
        afterDone = int(garages.size()) + 1;  // the parent only watches
    }
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments(args);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    ChildRun run;
    if (!child.waitForStarted())
        return run;
    QElapsedTimer clock;
    clock.start();
    qint64 firstAt = -1;
    const auto readLines = [&] {
        while (child.canReadLine()) {
            const QString line = QString::fromUtf8(child.readLine()).trimmed();
            run.output += line + u'\n';
            if (line.startsWith(QLatin1String("done "))) {
                run.lastDone = line.mid(5).toInt();
                if (firstAt < 0)
                    firstAt = clock.nsecsElapsed();
            }
        }
    };
    while (child.state() == QProcess::Running && run.lastDone < afterDone) {
        child.waitForReadyRead(50);
        readLines();
    }
    if (child.state() == QProcess::Running && how == Kill::WithinGarage && run.lastDone > 1) {
        const qint64 perGarage = (clock.nsecsElapsed() - firstAt) / (run.lastDone - 1);
        const qint64 until = clock.nsecsElapsed() + qint64(random.bounded(double(perGarage)));
        while (clock.nsecsElapsed() < until)
            QThread::usleep(20);
    }
    if (child.state() == QProcess::Running) {
        child.kill();
        run.killed = true;
    }
    child.waitForFinished(60000);
    readLines();
    if (!child.atEnd())  // a last line the kill cut short
        run.output += QString::fromUtf8(child.readAll());
    run.killed = (run.killed || how == Kill::AtWrite) && child.exitStatus() == QProcess::CrashExit;
    return run;
}

fb::ConnectionParams paramsOf(const QString& database) {
    return DbCredentials{}.connectionParams(database);
}

QList<int> intColumn(TDM& dm, const QString& sql, const QVariantMap& params = {}) {
    const RowSet rows = dm.select(sql, params);
    QList<int> out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.value(r, 0).toInt();
    return out;
}

// The row count of every table the office keeps, and the running number.
QMap<QString, qlonglong> tableCounts(TDM& dm) {
    QMap<QString, qlonglong> counts;
    for (const char* table :
         {"GAR", "VLAD", "PROP", "AVTO", "NACHISL", "NACHISL_RES", "PLATEZ", "PEREPL", "SPR_VP",
          "SPR_L", "SPR_VS", "SPR_NV", "SPRCEN", "MDAT", "SETT", "USR"})
        counts[QLatin1String(table)] =
            dm.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)))
                .toLongLong();
    counts[QStringLiteral("NUMP")] =
        dm.scalar(QStringLiteral("select NUMP from SETT")).toLongLong();
    return counts;
}

// The running number is the next after every number stored.
QString runningNumberFault(TDM& dm) {
    const qlonglong nump =
        dm.scalar(QStringLiteral("select NUMP from SETT where KOD=1")).toLongLong();
    const qlonglong top =
        dm.scalar(QStringLiteral("select coalesce(max(NUMPP), 0) from PLATEZ")).toLongLong();
    const qlonglong doubled =
        dm.scalar(QStringLiteral("select count(*) from (select NUMPP from PLATEZ "
                                 "where NUMPP is not null group by NUMPP "
                                 "having count(*) > 1)"))
            .toLongLong();
    if (nump != top + 1 || doubled != 0)
        return QStringLiteral("NUMP %1, largest NUMPP %2, numbers taken twice %3")
            .arg(nump)
            .arg(top)
            .arg(doubled);
    return {};
}

// The garages holding this run's row, in the order of the run, and a description of
// anything wrong with the rows themselves (a garage twice, a value not as the run wrote it).
struct RunRows {
    QList<int> garages;
    QStringList faults;
};

RunRows chargeRows(TDM& dm, const QMap<int, double>& areaOf) {
    RunRows out;
    const RowSet rows =
        dm.select(QStringLiteral("select KOD_GAR, SUMMA, SUM_PL, TIP_PL, SUMPER, SROK from NACHISL "
                                 "where NAZN=:NAZN order by KOD"),
                  {{QStringLiteral("NAZN"), QString::fromUtf8(kPurpose)}});
    for (int r = 0; r < rows.rowCount(); ++r) {
        const int kodGar = rows.value(r, "KOD_GAR").toInt();
        if (out.garages.contains(kodGar))
            out.faults << QStringLiteral("garage %1 charged twice").arg(kodGar);
        out.garages << kodGar;
        const double expected = kRateValue * areaOf.value(kodGar);
        if (!qFuzzyCompare(1.0 + rows.value(r, "SUMMA").toDouble(), 1.0 + expected) ||
            rows.value(r, "SUM_PL").toDouble() != kRateValue ||
            rows.value(r, "TIP_PL").toInt() != 2 || rows.value(r, "SUMPER").isNull() ||
            rows.value(r, "SUMPER").toDouble() != 0 ||
            rows.value(r, "SROK").toDateTime().date() != kDay.addDays(30))
            out.faults << QStringLiteral("garage %1: charge not as written").arg(kodGar);
    }
    return out;
}

// How often the run's purpose is in the purpose directory.
int purposeCount(TDM& dm) {
    return dm
        .scalar(QStringLiteral("select count(*) from SPR_NV where NAZV=:N"),
                {{QStringLiteral("N"), QString::fromUtf8(kPurpose)}})
        .toInt();
}

RunRows readingRows(TDM& dm, const QMap<int, double>& previousOf) {
    RunRows out;
    const RowSet rows = dm.select(
        QStringLiteral("select KOD_GAR, NOVPOK, PREDPOK, NACH, DAT from NACHISL_RES "
                       "where TIPRES=:T and PRIM=:PRIM order by KOD"),
        {{QStringLiteral("T"), kResource}, {QStringLiteral("PRIM"), QString::fromUtf8(kNote)}});
    for (int r = 0; r < rows.rowCount(); ++r) {
        const int kodGar = rows.value(r, "KOD_GAR").toInt();
        if (out.garages.contains(kodGar))
            out.faults << QStringLiteral("garage %1 read twice").arg(kodGar);
        out.garages << kodGar;
        const double p = previousOf.value(kodGar);
        if (rows.value(r, "PREDPOK").toDouble() != p ||
            rows.value(r, "NOVPOK").toDouble() != p + kUnitsValue ||
            rows.value(r, "NACH").toDouble() != kUnitsValue ||
            rows.value(r, "DAT").toDateTime().date() != kDay)
            out.faults << QStringLiteral("garage %1: reading not as written").arg(kodGar);
    }
    return out;
}

// The receipts documents in Export: the receipts they hold together, and the files other than
// whole receipts documents (a half-saved document, or what a save left behind).
struct ReceiptFiles {
    int receipts = 0;
    QStringList broken;
};

ReceiptFiles receiptFiles(const QString& programDir) {
    ReceiptFiles out;
    QStringList& broken = out.broken;
    const QDir exportDir(programDir + QStringLiteral("Export"));
    for (const QString& name : exportDir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (!QDir::match(QStringLiteral("Kvit_*.rtf"), name)) {
            broken << name;
            continue;
        }
        QFile f(exportDir.filePath(name));
        const QByteArray rtf = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        if (!rtf.trimmed().endsWith('}') || savedText(exportDir.filePath(name)).isEmpty())
            broken << name;
        out.receipts += int(rtf.count("\\page ")) + 1;
    }
    return out;
}

}  // namespace

class TstCrashBulk : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    QString cooperative_;  // the generated cooperative every case starts from
    QList<int> garages_;   // its garages in register order
    QMap<int, double> areaOf_;
    QMap<int, double> previousOf_;  // last electricity reading before the run
    QMap<QString, qlonglong> countsBefore_;
    int kills_ = 0, finishedFirst_ = 0;

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void validationFindsADamagedPage();
    void killedAndRunAgain_data();
    void killedAndRunAgain();
};

void TstCrashBulk::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QVERIFY(scratch_.isValid());
    TestDb db;
    cooperative_ = scratch_.filePath(QStringLiteral("cooperative.fdb"));
    {
        auto dm = db.connect();
        GenOptions options;
        options.garages = kGarages;
        options.years = 2;
        options.seed = 11;
        options.today = kDay.addDays(-1);
        generate(dm->attachment(), options);
        garages_ = intColumn(*dm, QStringLiteral("select KOD from GAR order by NUMGAR, KOD"));
        const RowSet gar = dm->select(QStringLiteral("select KOD, DLINA, SHIR from GAR"));
        for (int r = 0; r < gar.rowCount(); ++r)
            areaOf_[gar.value(r, 0).toInt()] =
                gar.value(r, 1).toDouble() * gar.value(r, 2).toDouble();
        const RowSet last = dm->select(QStringLiteral(
            "select r.KOD_GAR, r.NOVPOK from NACHISL_RES r where r.TIPRES=2 and r.KOD = "
            "(select max(x.KOD) from NACHISL_RES x where x.KOD_GAR=r.KOD_GAR and x.TIPRES=2)"));
        for (int r = 0; r < last.rowCount(); ++r)
            previousOf_[last.value(r, 0).toInt()] = last.value(r, 1).toDouble();
        countsBefore_ = tableCounts(*dm);
        QCOMPARE(runningNumberFault(*dm), QString());
    }
    QVERIFY(QFile::copy(db.path(), cooperative_));
    QCOMPARE(garages_.size(), kGarages);
    // Garages with earlier readings, or the previous-reading check proves little.
    QVERIFY(!previousOf_.isEmpty());
}

void TstCrashBulk::cleanupTestCase() {
    qInfo("kills survived: %d (runs that ended before the kill: %d)", kills_, finishedFirst_);
}

void TstCrashBulk::validationFindsADamagedPage() {
    // A sound file passes; the same file with one data page's row index overwritten fails.
    TestDb db;
    const QByteArray marker = "VALIDATION-MARKER-7f3a9c";
    {
        auto dm = db.connect();
        dm->unitOfWork([&](UnitOfWork& uow) {
            uow.exec(QStringLiteral("insert into GAR (KOD, NUMGAR, REGORG) values (1, '1', :P)"),
                     {{QStringLiteral("P"), QString::fromLatin1(marker)}});
        });
    }
    QCOMPARE(validationReport(DbCredentials{}, db.path()), QString());

    QFile file(db.path());
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const int pageSize = quint8(bytes[16]) | (quint8(bytes[17]) << 8);
    const qsizetype at = bytes.indexOf(marker);
    QVERIFY(pageSize >= 1024 && at > 0);
    const qsizetype page = at / pageSize * pageSize;
    QCOMPARE(int(bytes[page]), kDataPage);
    for (int k = 24; k < 64; ++k)  // its row index, after the page and data page headers
        bytes[page + k] = char(0xff);
    QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
    file.close();
    const QStringList report = fb::validateDatabase(paramsOf(db.path()));
    QVERIFY(!report.isEmpty());
    QCOMPARE(report.first(), QStringLiteral("Summary of validation errors"));
}

void TstCrashBulk::killedAndRunAgain_data() {
    QTest::addColumn<int>("job");
    QTest::addColumn<int>("afterDone");  // garages the child reports before the kill
    QTest::addColumn<int>("how");
    QTest::addColumn<int>("pageKind");  // for Kill::AtWrite
    QTest::addColumn<int>("nth");

    // The purpose of a bulk charge is committed first, on its own.
    QTest::newRow("charge: before the purpose's commit page")
        << int(Job::Charge) << 0 << int(Kill::AtWrite) << kInventoryPage << 1;
    for (Job job : {Job::Charge, Job::Readings}) {
        const QByteArray name = jobName(job);
        const int j = int(job);
        QTest::newRow(name + ": early") << j << 2 << int(Kill::AfterLine) << 0 << 0;
        QTest::newRow(name + ": halfway") << j << kGarages / 2 << int(Kill::AfterLine) << 0 << 0;
        QRandomGenerator random(quint32(job) + 7);
        for (int n = 1; n <= 2; ++n)
            QTest::newRow(name + ": within a garage's work, " + QByteArray::number(n))
                << j << int(random.bounded(3, kGarages - 3)) << int(Kill::WithinGarage) << 0 << 0;
        // A garage's unit of work writes the header page (its transaction), the row's data
        // page, its index pages and last the page of the transaction inventory that marks
        // it committed: a kill just before each.
        const struct {
            const char* page;
            int kind, nth;
        } pages[] = {{"header", kHeaderPage, 1},
                     {"data", kDataPage, 1},
                     {"first index", kIndexPage, 1},
                     {"second index", kIndexPage, 2},
                     {"commit", kInventoryPage, 1}};
        for (const auto& p : pages)
            QTest::newRow(name + ": before a garage's " + p.page + " page")
                << j << int(random.bounded(3, kGarages - 3)) << int(Kill::AtWrite) << p.kind
                << p.nth;
    }
    const int r = int(Job::Receipts);
    QTest::newRow("receipts: early") << r << 2 << int(Kill::AfterLine) << 0 << 0;
    QTest::newRow("receipts: halfway") << r << kGarages / 2 << int(Kill::AfterLine) << 0 << 0;
    QTest::newRow("receipts: after the last receipt")
        << r << kGarages << int(Kill::AfterLine) << 0 << 0;
    QTest::newRow("receipts: saving the document")
        << r << kGarages << int(Kill::AtWrite) << kAnyWrite << 1;
}

void TstCrashBulk::killedAndRunAgain() {
    QFETCH(int, job);
    QFETCH(int, afterDone);
    QFETCH(int, how);
    QFETCH(int, pageKind);
    QFETCH(int, nth);
    const Job j = Job(job);

    const QString database = TestDb::unusedPath();
    QVERIFY(QFile::copy(cooperative_, database));
    QTemporaryDir folder;
    const QString programDir = folder.path() + u'/';
    installTemplates(programDir);

    QRandomGenerator random(quint32(qHash(QByteArray(QTest::currentDataTag()))));
    const ChildRun child =
        killChild(j, database, programDir, garages_, afterDone, Kill(how), pageKind, nth, random);
    QVERIFY2(child.lastDone >= qMin(afterDone, kGarages), qPrintable(child.output));
    if (child.killed)
        ++kills_;
    else
        ++finishedFirst_;
    qInfo("killed: %s, after garage %d of %d", child.killed ? "yes" : "no (it had ended)",
          child.lastDone, kGarages);
    // Only the receipts' last moment may miss the child: it has nothing left to do.
    QVERIFY2(child.killed || afterDone >= kGarages, qPrintable(child.output));

    QCOMPARE(validationReport(DbCredentials{}, database), QString());

    Office office(database, programDir);
    TDM& dm = office.dm;
    QCOMPARE(runningNumberFault(dm), QString());
    QList<int> remaining = garages_;
    if (j == Job::Receipts) {
        QCOMPARE(tableCounts(dm), countsBefore_);
        // The run's document is whole whenever the kill came; the next start cuts it back to
        // the receipts its record counts.
        QCOMPARE(receiptFiles(programDir).broken, QStringList());
    } else {
        const RunRows stored =
            j == Job::Charge ? chargeRows(dm, areaOf_) : readingRows(dm, previousOf_);
        QCOMPARE(stored.faults, QStringList());
        // The garages done are the first ones of the run: all that it said it did, and
        // perhaps the next one, committed just before the kill.
        const int n = int(stored.garages.size());
        qInfo("garages stored: %d", n);
        QVERIFY2(n == child.lastDone || n == child.lastDone + 1,
                 qPrintable(QStringLiteral("%1 stored, %2 reported").arg(n).arg(child.lastDone)));
        QCOMPARE(stored.garages, garages_.mid(0, n));
        if (Kill(how) == Kill::AtWrite) {
            // Killed inside the next garage's unit of work, at the latest just before the
            // page marking it committed was written: its row is not there.
            QCOMPARE(child.lastDone, afterDone);
            QCOMPARE(n, afterDone);
        }
        remaining = garages_.mid(n);
        QMap<QString, qlonglong> counts = countsBefore_;
        counts[j == Job::Charge ? QStringLiteral("NACHISL") : QStringLiteral("NACHISL_RES")] += n;
        // A garage's row is its done mark: it names the run.
        QCOMPARE(dm.scalar(j == Job::Charge ? QStringLiteral("select count(*) from NACHISL "
                                                             "where KOD_PAKET is not null")
                                            : QStringLiteral("select count(*) from NACHISL_RES "
                                                             "where KOD_PAKET is not null"))
                     .toInt(),
                 n);
        if (j == Job::Charge) {
            // The purpose joins its directory in a commit of its own before any garage.
            const int purposes = purposeCount(dm);
            QVERIFY2(purposes == 1 || (purposes == 0 && n == 0),
                     qPrintable(QString::number(purposes)));
            counts[QStringLiteral("SPR_NV")] += purposes;
        }
        QCOMPARE(tableCounts(dm), counts);
    }

    // The next start offers the run cut short for exactly the garages left, and the office
    // goes on with it. A kill before the run was recorded leaves nothing to offer: the
    // office then runs the command over every garage.
    const Result<std::optional<InterruptedRun>> found = interruptedJob(j, office.session);
    QVERIFY2(found, qPrintable(found.outcome.message));
    NoProgress none;
    JobEnd again;
    if (*found) {
        if (j == Job::Receipts)
            remaining = garages_.mid(kGarages - int((*found)->left.size()));
        QCOMPARE((*found)->left, remaining);
        again = resumeJob(j, office.session, **found, none);
    } else if (j == Job::Receipts && child.lastDone == kGarages) {
        remaining.clear();  // killed as it ended: every receipt is in its document
    } else {
        QCOMPARE(remaining, garages_);
        again = runJob(j, office.session, remaining, none);
    }
    QCOMPARE(again.outcome.message, QString());
    QCOMPARE(again.done, int(remaining.size()));
    QVERIFY(!*interruptedJob(j, office.session));
    QCOMPARE(runningNumberFault(dm), QString());
    if (j == Job::Receipts) {
        QCOMPARE(office.shell.opened.size(), remaining.isEmpty() ? 0 : 1);
        const ReceiptFiles files = receiptFiles(programDir);
        QCOMPARE(files.broken, QStringList());
        QCOMPARE(files.receipts, kGarages);
        QCOMPARE(tableCounts(dm), countsBefore_);
    } else {
        const RunRows stored =
            j == Job::Charge ? chargeRows(dm, areaOf_) : readingRows(dm, previousOf_);
        QCOMPARE(stored.faults, QStringList());
        QCOMPARE(stored.garages, garages_);
        if (j == Job::Charge)
            QCOMPARE(purposeCount(dm), 1);
    }
    dm.disconnect();
    QCOMPARE(validationReport(DbCredentials{}, database), QString());
    QFile::remove(database);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 1 && args[1] == QLatin1String(kChildFlag))
        return runChild(args.mid(2));
    TstCrashBulk test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crash_bulk.moc"
