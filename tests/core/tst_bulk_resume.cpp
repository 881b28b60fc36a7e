// Bulk runs that the program never finished: the dues charge, the readings of a meter (the
// same units for every garage, or each garage's own reading typed in a list) and the bank
// receipts are cut short part way (the program "dies" between two garages, leaving its
// record open), then offered again with the run's own question; Yes goes on over exactly the
// garages not done, No leaves the run recorded and closed. Runs that ended are never offered.
#include <QDir>
#include <QtTest>
#include "billing/billing_texts.h"
#include "billing/charge_commands.h"
#include "core/bulk_run.h"
#include "data/progress.h"
#include "documents/bank_receipts.h"
#include "documents/documents_texts.h"
#include "meters/meters_texts.h"
#include "meters/reading_commands.h"
#include "meters/reading_list_commands.h"
#include "tests/documents/document_files.h"
#include "tests/support/copy_session.h"
#include "tests/support/rows.h"
#include "tests/support/stopping_progress.h"
#include "tests/support/test_session.h"

using namespace fixture;

namespace {

enum class Kind { Charge, Readings, ReadingList, Receipts };

constexpr int kGarages = 30;
constexpr int kResource = 2;  // electricity
const QDateTime kStarted(QDate(2026, 12, 12), QTime(9, 30));
const QString kPurpose = QStringLiteral("Членский взнос 2026");
const QString kNote = QStringLiteral("Обход декабря");

QString numgar(int kod) {
    return QStringLiteral("Г-%1").arg(100 + kod);
}

// The reading a list gives garage kod: its own, so a list gone on with shows whose it used.
double listReading(int kod) {
    return 1000 + kod;
}

Result<std::optional<InterruptedRun>> interruptedFor(Session& session, Kind kind) {
    switch (kind) {
        case Kind::Charge:
            return interruptedCharge(session);
        case Kind::Readings:
            return interruptedReadings(session, kResource);
        case Kind::ReadingList:
            return interruptedReadingList(session, kResource);
        case Kind::Receipts:
            return interruptedReceipts(session);
    }
    return Result<std::optional<InterruptedRun>>::of(std::nullopt);
}

struct Office : TestSession {
    QList<int> garages;
    Office() {
        prv().ZK = 2;
        clock.set(kStarted);
        installTemplates(session.trueCurrentDir);
        dm().unitOfWork([&](UnitOfWork& uow) {
            for (int kod = 1; kod <= kGarages; ++kod) {
                garage(uow, kod, numgar(kod), kod);
                garages << kod;
            }
        });
    }

    // The kind's command over the garages, as the window runs it.
    Outcome start(Kind kind, const QList<int>& over, Progress& progress) {
        switch (kind) {
            case Kind::Charge: {
                ChargeInput in;
                in.amount = QStringLiteral("1500");
                in.srok = QDateTime(QDate(2027, 1, 31), QTime(0, 0));
                in.nazn = kPurpose;
                return acceptBulkCharge(session, in, over, progress).outcome;
            }
            case Kind::Readings:
                return acceptBulkReadings(session, kResource,
                                          {kStarted.date(), QStringLiteral("40"), kNote}, over,
                                          progress)
                    .outcome;
            case Kind::ReadingList: {
                ReadingListInput in{kResource, kStarted.date(), {}, false};
                for (int kod : over) {
                    ReadingListRow row;
                    row.kodGar = kod;
                    row.novpok = QString::number(listReading(kod));
                    in.rows << row;
                }
                return acceptReadingList(session, in, progress).outcome;
            }
            case Kind::Receipts:
                return printBankReceipts(session, over, progress).outcome;
        }
        return {};
    }

    // The program dies after `after` garages of a run over every garage.
    void dieAfter(Kind kind, int after) {
        StoppingProgress dying;
        dying.after = after;
        QVERIFY_THROWS_EXCEPTION(ProgramDied, start(kind, garages, dying));
    }

    Result<std::optional<InterruptedRun>> interrupted(Kind kind) {
        return interruptedFor(session, kind);
    }

    std::optional<InterruptedRun> found(Kind kind) {
        const Result<std::optional<InterruptedRun>> r = interrupted(kind);
        if (!r)
            qFatal("%s", qPrintable(r.outcome.message));
        return *r;
    }

    Outcome resume(Kind kind, const InterruptedRun& run) {
        NoProgress none;
        switch (kind) {
            case Kind::Charge:
                return resumeBulkCharge(session, run, none).outcome;
            case Kind::Readings:
                return resumeBulkReadings(session, run, none).outcome;
            case Kind::ReadingList:
                return resumeReadingList(session, run, none).outcome;
            case Kind::Receipts:
                return resumeBankReceipts(session, run, none).outcome;
        }
        return {};
    }

    // How often each garage got the run's row (or, for receipts, how many documents under
    // Export hold its receipt).
    QMap<int, int> timesDone(Kind kind) {
        QMap<int, int> times;
        if (kind == Kind::Receipts) {
            const QDir out(session.trueCurrentDir + QStringLiteral("Export"));
            for (const QString& name : out.entryList({QStringLiteral("Kvit_*.rtf")}, QDir::Files)) {
                const QString text = savedText(out.filePath(name));
                for (int kod : garages)  // its number is on both halves of its receipt
                    if (text.contains(numgar(kod)))
                        ++times[kod];
            }
            return times;
        }
        const RowSet rows =
            kind == Kind::Charge
                ? dm().select("select KOD_GAR, count(*) from NACHISL where NAZN=:T group by 1",
                              {{"T", kPurpose}})
            : kind == Kind::ReadingList
                ? dm().select(
                      "select KOD_GAR, count(*) from NACHISL_RES where NOVPOK=KOD_GAR+1000 and "
                      "NACH=NOVPOK and TIPRES=:R group by 1",
                      {{"R", kResource}})
                : dm().select(
                      "select KOD_GAR, count(*) from NACHISL_RES where PRIM=:T and "
                      "TIPRES=:R group by 1",
                      {{"T", kNote}, {"R", kResource}});
        for (int r = 0; r < rows.rowCount(); ++r)
            times[rows.value(r, 0).toInt()] = rows.value(r, 1).toInt();
        return times;
    }

    QStringList exported() const {
        return QDir(session.trueCurrentDir + QStringLiteral("Export"))
            .entryList({QStringLiteral("Kvit_*.rtf")}, QDir::Files);
    }
};

QString question(Kind kind, const InterruptedRun& run) {
    switch (kind) {
        case Kind::Charge:
            return interruptedChargeQuestion(run);
        case Kind::Readings:
            return interruptedReadingsQuestion(run);
        case Kind::ReadingList:
            return interruptedReadingListQuestion(run);
        case Kind::Receipts:
            return interruptedReceiptsQuestion(run);
    }
    return {};
}

QMap<int, int> eachOnce(const QList<int>& garages) {
    QMap<int, int> once;
    for (int kod : garages)
        once[kod] = 1;
    return once;
}

void kindsTable() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("done");  // garages marked done when it died after 27
    QTest::addColumn<QString>("question");
    QTest::newRow("dues charge")
        << int(Kind::Charge) << 27
        << "Начисление «Членский взнос 2026» от 12.12.2026 прервано: начислено 27 из 30 "
           "гаражей. Продолжить для оставшихся 3?";
    QTest::newRow("electricity readings")
        << int(Kind::Readings) << 27
        << "Начисление «Электричество» от 12.12.2026 прервано: начислено 27 из 30 гаражей. "
           "Продолжить для оставшихся 3?";
    QTest::newRow("electricity readings in a list")
        << int(Kind::ReadingList) << 27
        << "Ввод показаний списком «Электричество» от 12.12.2026 прерван: внесено 27 из 30 "
           "гаражей. Продолжить для оставшихся 3?";
    // Receipts count as done once they are on the disk, a few at a time.
    QTest::newRow("bank receipts")
        << int(Kind::Receipts) << 25
        << "Вывод квитанций в банк от 12.12.2026 прерван: выведено 25 из 30 гаражей. "
           "Продолжить для оставшихся 5?";
}

}  // namespace

class TstBulkResume : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void yesGoesOnOverTheGaragesNotDone_data() { kindsTable(); }
    void yesGoesOnOverTheGaragesNotDone();
    void noLeavesTheRunRecordedAndClosed_data() { kindsTable(); }
    void noLeavesTheRunRecordedAndClosed();
    void runsThatEndedAreNotOffered_data();
    void runsThatEndedAreNotOffered();
    void onlyAUserWithTheRightIsAsked_data();
    void onlyAUserWithTheRightIsAsked();
    void questionAgreesWithItsNumbers_data();
    void questionAgreesWithItsNumbers();
    void aRunAnotherCopyIsAtWorkOnIsNotOffered_data() { kindsTable(); }
    void aRunAnotherCopyIsAtWorkOnIsNotOffered();
};

// Several workplaces on one server: a run whose copy of the program is still attached is that
// copy's, and the copy that takes up a run cut short keeps it from the others.
void TstBulkResume::aRunAnotherCopyIsAtWorkOnIsNotOffered() {
    QFETCH(int, kind);
    QFETCH(int, done);
    Office office;
    office.dieAfter(Kind(kind), 27);
    CopySession second(office.db.connect(), office.prv());
    const auto offered = [&](Session& at) {
        const Result<std::optional<InterruptedRun>> r = interruptedFor(at, Kind(kind));
        if (!r)
            qFatal("%s", qPrintable(r.outcome.message));
        return *r;
    };
    QVERIFY(!offered(second.session));  // the first copy is still attached: its run goes on

    office.tdm.reset();  // the first copy is gone, as at a power cut
    const std::optional<InterruptedRun> taken = offered(second.session);
    QVERIFY(taken);
    QCOMPARE(int(taken->left.size()), kGarages - done);
    CopySession third(office.db.connect(), office.prv());
    QVERIFY(!offered(third.session));  // the second copy asks its person about it
    QVERIFY(offered(second.session));  // and is asked again itself, as at its next start
}

void TstBulkResume::yesGoesOnOverTheGaragesNotDone() {
    QFETCH(int, kind);
    QFETCH(int, done);
    QFETCH(QString, question);
    const Kind k = Kind(kind);
    Office t;
    t.dieAfter(k, 27);
    const QList<QString> cutShort = t.exported();

    // The next start: the run is found with exactly the garages it had not done.
    t.clock.set(kStarted.addDays(1));
    const std::optional<InterruptedRun> run = t.found(k);
    QVERIFY(run);
    QCOMPARE(run->left, t.garages.mid(done));
    QCOMPARE(run->run.total, kGarages);
    QCOMPARE(run->run.done, done);
    QCOMPARE(::question(k, *run), question);
    QCOMPARE(t.timesDone(k), eachOnce(t.garages.mid(0, done)));

    QCOMPARE(t.resume(k, *run).message, QString());
    QCOMPARE(t.timesDone(k), eachOnce(t.garages));
    QVERIFY(!t.found(k));
    if (k == Kind::Receipts) {
        // The document cut short holds its receipts whole; the rest went into a new one.
        QCOMPARE(cutShort.size(), 1);
        QCOMPARE(t.exported().size(), 2);
        QCOMPARE(t.shell.opened.size(), 1);
        QVERIFY(!t.shell.opened.first().endsWith(cutShort.first()));
    }
    if (k == Kind::Charge)  // the stored method and amount: a fixed sum of 1500
        QCOMPARE(t.dm()
                     .scalar("select count(*) from NACHISL where SUMMA=1500 and TIP_PL=1 and "
                             "SROK=:S",
                             {{"S", QDateTime(QDate(2027, 1, 31), QTime(0, 0))}})
                     .toInt(),
                 kGarages);
    if (k == Kind::Readings ||
        k == Kind::ReadingList)  // dated as the run, not as the day it went on
        QCOMPARE(t.dm()
                     .scalar("select count(*) from NACHISL_RES where DAT=:D and (NACH=40 or "
                             "NACH=KOD_GAR+1000)",
                             {{"D", QDateTime(kStarted.date(), QTime(0, 0))}})
                     .toInt(),
                 kGarages);
}

void TstBulkResume::noLeavesTheRunRecordedAndClosed() {
    QFETCH(int, kind);
    QFETCH(int, done);
    const Kind k = Kind(kind);
    Office t;
    t.dieAfter(k, 27);
    const std::optional<InterruptedRun> run = t.found(k);
    QVERIFY(run);

    QCOMPARE(closeInterruptedRun(t.session, run->run.kod).message, QString());
    QVERIFY(!t.found(k));
    QCOMPARE(t.timesDone(k), eachOnce(t.garages.mid(0, done)));
    const RowSet kept = t.dm().select("select DATN from PAKET");
    QCOMPARE(kept.rowCount(), 1);
    QCOMPARE(kept.value(0, "DATN").toDateTime(), kStarted);
    QCOMPARE(t.dm().scalar("select count(*) from PAKET_GOT where KOD_GAR=-1").toInt(), 1);
}

void TstBulkResume::runsThatEndedAreNotOffered_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("how");
    QTest::newRow("charge: all done") << int(Kind::Charge) << "done";
    QTest::newRow("readings: all done") << int(Kind::Readings) << "done";
    QTest::newRow("list: all done") << int(Kind::ReadingList) << "done";
    QTest::newRow("receipts: all done") << int(Kind::Receipts) << "done";
    QTest::newRow("charge: cancelled by the person") << int(Kind::Charge) << "cancel";
    QTest::newRow("readings: cancelled by the person") << int(Kind::Readings) << "cancel";
    QTest::newRow("list: cancelled by the person") << int(Kind::ReadingList) << "cancel";
    QTest::newRow("charge: stopped by a failure") << int(Kind::Charge) << "failure";
    QTest::newRow("readings: stopped by a failure") << int(Kind::Readings) << "failure";
}

void TstBulkResume::runsThatEndedAreNotOffered() {
    QFETCH(int, kind);
    QFETCH(QString, how);
    const Kind k = Kind(kind);
    Office t;
    StoppingProgress progress;
    progress.after = 3;
    progress.cancel = true;
    if (how == QLatin1String("failure"))  // garage 4 is gone when its turn comes
        t.dm().unitOfWork([](UnitOfWork& uow) { uow.exec("delete from GAR where KOD=4"); });
    NoProgress none;
    const Outcome end = t.start(k, t.garages,
                                how == QLatin1String("cancel") ? static_cast<Progress&>(progress)
                                                               : static_cast<Progress&>(none));
    QCOMPARE(end.hasMessage(), how == QLatin1String("failure"));
    QVERIFY(!t.found(k));
    QCOMPARE(t.dm().scalar("select count(*) from PAKET_GOT where KOD_GAR=-1").toInt(), 1);
}

void TstBulkResume::onlyAUserWithTheRightIsAsked_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("zk");  // the cash right below the kind's
    QTest::newRow("charge, view only") << int(Kind::Charge) << 1;
    QTest::newRow("readings, view only") << int(Kind::Readings) << 1;
    QTest::newRow("list, view only") << int(Kind::ReadingList) << 1;
    QTest::newRow("receipts, no cash right") << int(Kind::Receipts) << 0;
}

void TstBulkResume::onlyAUserWithTheRightIsAsked() {
    QFETCH(int, kind);
    QFETCH(int, zk);
    const Kind k = Kind(kind);
    Office t;
    t.dieAfter(k, 27);
    const std::optional<InterruptedRun> run = t.found(k);
    QVERIFY(run);
    const QMap<int, int> before = t.timesDone(k);

    t.prv().ZK = zk;
    QVERIFY(!t.found(k));
    const Outcome refused = t.resume(k, *run);
    QCOMPARE(refused.message, QStringLiteral("Недостаточно прав для совершения данной операции!"));
    QCOMPARE(t.timesDone(k), before);
    t.prv().ZK = 2;
    QVERIFY(t.found(k));  // still there for one who may
}

void TstBulkResume::questionAgreesWithItsNumbers_data() {
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("tail");
    QTest::newRow("one left") << 22 << 1 << "21 из 22 гаражей. Продолжить для оставшегося 1?";
    QTest::newRow("of twenty-one") << 21 << 21 << "0 из 21 гаража. Продолжить для оставшегося 21?";
    QTest::newRow("eleven left") << 111 << 11
                                 << "100 из 111 гаражей. Продолжить для оставшихся 11?";
}

void TstBulkResume::questionAgreesWithItsNumbers() {
    QFETCH(int, total);
    QFETCH(int, left);
    QFETCH(QString, tail);
    InterruptedRun run;
    run.run.total = total;
    run.run.started = kStarted;
    run.run.text = QStringLiteral("Взнос «%1» 100%");  // kept as typed
    for (int i = 0; i < left; ++i)
        run.left << i + 1;
    QCOMPARE(interruptedChargeQuestion(run),
             "Начисление «Взнос «%1» 100%» от 12.12.2026 прервано: начислено " + tail);
}

QTEST_GUILESS_MAIN(TstBulkResume)
#include "tst_bulk_resume.moc"
