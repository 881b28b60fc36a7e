/*
 * Calls the reading commands directly, with no widgets. newReading and openReading fill a
 * ReadingDialog, and chargedUnitsText derives the charged text from two readings. acceptReading
 * checks the input and writes or updates one NACHISL_RES row. acceptBulkReadings charges a list of
 * garages, reporting each finished garage through a progress object. Each test makes a fresh
 * Readings fixture of three garages with no readings, adds its own rows, then checks the returned
 * Result or BulkCharge and the stored rows.
 */
#include <QtTest>
#include "core/rights.h"
#include "data/progress.h"
#include "meters/reading_commands.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The reading dialog's commands: the previous reading it proposes, what a reading stores,
// and bulk readings over the register's selection.
class TstReadingCommands : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void previousReading_data();
    void previousReading();
    void chargedFollowsReadings_data();
    void chargedFollowsReadings();
    void stored_data();
    void stored();
    void editKeepsKeyAndCount();
    void bulkAdvancesEachMeter();
    void bulkRefusedWritesNothing_data();
    void bulkRefusedWritesNothing();
    void bulkNegativeUnitsWhenConfirmed();
    void bulkTakesFreeKeysBesideAnotherCopy();
};

namespace {

// Garages 1, 2 and 3; the card shows garage 1; the cash right allows changes.
struct Readings : TestSession {
    Readings() {
        // At 2 the commands may write; editKeepsKeyAndCount lowers it to 1 and expects canAccept
        // to go false.
        prv().ZK = 2;
        dm().unitOfWork([](UnitOfWork& uow) {
            garage(uow, 1, "1", 1);
            garage(uow, 2, "2", 2);
            garage(uow, 3, "3", 3);
        });
        // Single-reading commands act on the session's garage, so their rows land on KOD_GAR 1.
        session.kodGar = 1;
    }
    int count(const QString& sql) { return dm().scalar(sql).toInt(); }
    // NOVPOK, PREDPOK, NACH of a reading.
    QList<double> triple(const QString& where) {
        // Returns an empty list unless exactly one row matches, so comparing with three numbers
        // also proves the match is unique.
        const RowSet rows =
            dm().select("select NOVPOK, PREDPOK, NACH from NACHISL_RES where " + where);
        if (rows.rowCount() != 1)
            return {};
        return {rows.value(0, 0).toDouble(), rows.value(0, 1).toDouble(),
                rows.value(0, 2).toDouble()};
    }
};

const QDate kJan(2024, 1, 10);
const QDate kFeb(2024, 2, 10);

}  // namespace

void TstReadingCommands::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TstReadingCommands::previousReading_data() {
    QTest::addColumn<QList<QVariantList>>("readings");  // kod, tipres, date, novpok
    QTest::addColumn<QString>("predpok");

    // Key 2 is both the later entry and the later date: 1520.
    QTest::newRow("the last one") << QList<QVariantList>{{1, 2, kJan, 1400.0}, {2, 2, kFeb, 1520.0}}
                                  << "1520";
    // Key 2 was stored after key 1 but dated a month earlier. Its 1450,5 is still proposed, so
    // entry order, not date, decides.
    QTest::newRow("entered later, dated earlier")
        << QList<QVariantList>{{1, 2, kFeb, 1600.0}, {2, 2, kJan, 1450.5}} << "1450,5";
    // Only a resource 3 reading exists, with nothing of type 2, so 0.
    QTest::newRow("none of the type") << QList<QVariantList>{{1, 3, kJan, 90.0}} << "0";
    QTest::newRow("none at all") << QList<QVariantList>{} << "0";
}

void TstReadingCommands::previousReading() {
    QFETCH(QList<QVariantList>, readings);
    QFETCH(QString, predpok);
    Readings t;
    t.dm().unitOfWork([&](UnitOfWork& uow) {
        for (const QVariantList& r : readings)
            meterReading(uow, r[0].toInt(), 1, r[1].toInt(), r[2].toDate(), r[3].toDouble(), 0, 0);
        // Garage 2's higher February reading must not leak into garage 1's proposal.
        meterReading(uow, 50, 2, 2, kFeb, 9999, 0, 0);  // another garage's
    });
    const Result<ReadingDialog> d = newReading(t.session, 2);
    QVERIFY(d);
    QCOMPARE(d->values.predpok, predpok);
    // A new reading is dated today by the session clock, with the new and charged boxes empty.
    QCOMPARE(d->values.dat, t.clock.today());
    QVERIFY(d->values.novpok.isEmpty() && d->values.nach.isEmpty());
}

void TstReadingCommands::chargedFollowsReadings_data() {
    QTest::addColumn<QString>("novpok");
    QTest::addColumn<QString>("predpok");
    QTest::addColumn<QString>("nach");

    QTest::newRow("difference") << "1600"
                                << "1520"
                                << "80";
    QTest::newRow("fraction") << "1520,75"
                              << "1520"
                              << "0,75";
    QTest::newRow("lower new reading") << "1500"
                                       << "1520"
                                       << "-20";
    // The doubles of the two differ by 79,59999999999991.
    QTest::newRow("decimals subtracted as written") << "1600,3"
                                                    << "1520,7"
                                                    << "79,6";
    // Two decimals against one: the result keeps two, -20286,35.
    QTest::newRow("decimals of different lengths") << "2254,35"
                                                   << "22540,7"
                                                   << "-20286,35";
    // When either reading is empty or not a number, the charged box's current text, here 75, comes
    // back unchanged.
    QTest::newRow("new one empty keeps the box") << ""
                                                 << "1520"
                                                 << "75";
    QTest::newRow("previous not a number keeps the box") << "1600"
                                                         << "1520a"
                                                         << "75";
}

void TstReadingCommands::chargedFollowsReadings() {
    QFETCH(QString, novpok);
    QFETCH(QString, predpok);
    QFETCH(QString, nach);
    // The third argument is the text already in the charged box.
    QCOMPARE(chargedUnitsText(novpok, predpok, "75"), nach);
}

void TstReadingCommands::stored_data() {
    QTest::addColumn<QString>("novpok");
    QTest::addColumn<QString>("predpok");
    QTest::addColumn<QString>("nach");
    QTest::addColumn<bool>("meterReplaced");    // the answer to the lower-reading question
    QTest::addColumn<QList<double>>("stored");  // empty: refused, nothing written

    QTest::newRow("difference") << "1600"
                                << "1520"
                                << "80" << false << QList<double>{1600, 1520, 80};
    // Charged comes from chargedUnitsText, so the stored NACH must be 79.6, not the raw double
    // difference.
    QTest::newRow("decimal difference") << "1600,3"
                                        << "1520,7" << chargedUnitsText("1600,3", "1520,7", {})
                                        << false << QList<double>{1600.3, 1520.7, 79.6};
    QTest::newRow("charged overwritten") << "1600"
                                         << "1520"
                                         << "75" << false << QList<double>{1600, 1520, 75};
    QTest::newRow("lower new reading, meter replaced")
        << "1500"
        << "1520"
        << "-20" << true << QList<double>{1500, 1520, -20};
    // A lower new reading that is not confirmed is refused.
    QTest::newRow("lower new reading, not confirmed") << "2254"
                                                      << "22540"
                                                      << "-20286" << false << QList<double>{};
    // An empty new reading, or below it an empty charged box, is refused even when the other boxes
    // are filled.
    QTest::newRow("new reading empty") << ""
                                       << "1520"
                                       << "80" << false << QList<double>{};
    QTest::newRow("charged empty") << "1600"
                                   << "1520"
                                   << "" << false << QList<double>{};
}

void TstReadingCommands::stored() {
    QFETCH(QString, novpok);
    QFETCH(QString, predpok);
    QFETCH(QString, nach);
    QFETCH(bool, meterReplaced);
    QFETCH(QList<double>, stored);
    Readings t;
    ReadingInput in;
    in.dat = kFeb;
    in.novpok = novpok;
    in.predpok = predpok;
    in.nach = nach;
    in.prim = "сверка";
    // lowerConfirmed carries the answer to the lower-reading question.
    in.lowerConfirmed = meterReplaced;
    const Result<int> saved = acceptReading(t.session, 2, in);
    if (stored.isEmpty()) {
        QVERIFY(!saved);
        // Every refusal reports kSaveFailedMessage and leaves the table empty.
        QCOMPARE(saved.outcome.message, QString(kSaveFailedMessage));
        QCOMPARE(t.count("select count(*) from NACHISL_RES"), 0);
        return;
    }
    QVERIFY(saved);
    // The row must carry the garage, resource, note and date given, under the key acceptReading
    // returned.
    const QString row = QStringLiteral(
                            "KOD=%1 and KOD_GAR=1 and TIPRES=2 and PRIM='сверка' and "
                            "DAT='2024-02-10'")
                            .arg(*saved);
    QCOMPARE(t.triple(row), stored);
}

void TstReadingCommands::editKeepsKeyAndCount() {
    Readings t;
    // One heating reading from 100 to 130, charged 30, under key 7.
    t.dm().unitOfWork([](UnitOfWork& uow) { meterReading(uow, 7, 1, 5, kJan, 130, 100, 30); });
    Result<ReadingDialog> d = openReading(t.session, 5, 7);
    QVERIFY(d);
    QVERIFY(d->canAccept);
    QCOMPARE(d->values.novpok, QString("130"));
    d->values.nach = "25";
    // Saving returns the same key 7 and the count stays at 1: the row is updated, not copied.
    QCOMPARE(*acceptReading(t.session, 5, d->values), 7);
    QCOMPARE(t.count("select count(*) from NACHISL_RES"), 1);
    QCOMPARE(t.triple("KOD=7"), (QList<double>{130, 100, 25}));

    t.prv().ZK = 1;
    // With ZK at 1 the same reading opens without canAccept.
    QVERIFY(!openReading(t.session, 5, 7)->canAccept);
}

void TstReadingCommands::bulkAdvancesEachMeter() {
    Readings t;
    t.dm().unitOfWork([](UnitOfWork& uow) {
        meterReading(uow, 1, 1, 5, kJan, 100, 60, 40);
        meterReading(uow, 2, 3, 5, kJan, 250, 200, 50);
        meterReading(uow, 3, 2, 2, kJan, 700, 0, 700);  // electricity: not heating's meter
    });
    NoProgress none;
    // The bulk input is date, units and note; each garage's new reading is its previous heating
    // reading plus 30.
    const BulkCharge run = acceptBulkReadings(t.session, 5, {kFeb, "30", "зима"}, {1, 2, 3}, none);
    QVERIFY(!run.outcome.hasMessage());
    QCOMPARE(run.charged, 3);
    QCOMPARE(t.triple("KOD_GAR=1 and KOD>3"), (QList<double>{130, 100, 30}));
    // Garage 2 has no heating reading: its electricity 700 is ignored and it starts from 0.
    QCOMPARE(t.triple("KOD_GAR=2 and KOD>3"), (QList<double>{30, 0, 30}));
    QCOMPARE(t.triple("KOD_GAR=3 and KOD>3"), (QList<double>{280, 250, 30}));
    QCOMPARE(t.count("select count(*) from NACHISL_RES where KOD>3 and TIPRES=5 and "
                     "PRIM='зима' and DAT='2024-02-10'"),
             3);
    // The caption names the resource and the garage count.
    QCOMPARE(bulkReadingCaption(5, 3), QString("Отопление (Выбранных гаражей: 3)"));
}

void TstReadingCommands::bulkRefusedWritesNothing_data() {
    QTest::addColumn<QString>("units");
    QTest::newRow("no units") << "";
    QTest::newRow("negative units, not confirmed") << "-30";
}

void TstReadingCommands::bulkRefusedWritesNothing() {
    QFETCH(QString, units);
    Readings t;
    NoProgress none;
    // The fourth field of BulkReadingInput is left out, so negative units stay unconfirmed.
    const BulkCharge run = acceptBulkReadings(t.session, 5, {kFeb, units, ""}, {1, 2, 3}, none);
    QCOMPARE(run.outcome.message, QString(kSaveFailedMessage));
    QCOMPARE(run.charged, 0);
    QCOMPARE(t.count("select count(*) from NACHISL_RES"), 0);
}

void TstReadingCommands::bulkNegativeUnitsWhenConfirmed() {
    Readings t;
    t.dm().unitOfWork([](UnitOfWork& uow) { meterReading(uow, 1, 1, 5, kJan, 100, 60, 40); });
    NoProgress none;
    // The fourth field is true: the negative units are confirmed.
    const BulkReadingInput in{kFeb, "-30", "", true};
    // Negative units alone make the question needed.
    QVERIFY(needsLowerReadingQuestion(in));
    const BulkCharge run = acceptBulkReadings(t.session, 5, in, {1}, none);
    QVERIFY(!run.outcome.hasMessage());
    // Garage 1's heating goes from 100 to 100 - 30 = 70, charged -30.
    QCOMPARE(t.triple("KOD_GAR=1 and KOD>1"), (QList<double>{70, 100, -30}));
}

void TstReadingCommands::bulkTakesFreeKeysBesideAnotherCopy() {
    // Once the first garage is done, another copy stores a reading under the key the run
    // would take next.
    struct OtherCopyAfterOne : NoProgress {
        // Set only after the fixture exists, since t.db belongs to it.
        TestDb* db = nullptr;
        void setDone(int done) override {
            if (done != 1)
                return;
            // A second connection, closed when setDone returns, writes as another running copy
            // would.
            const std::unique_ptr<TDM> other = db->connect();
            other->unitOfWork([](UnitOfWork& uow) {
                // uow.newKod takes the next free key at that moment, the one the run would
                // otherwise use next.
                meterReading(uow, uow.newKod("NACHISL_RES"), 3, 2, kJan, 5, 0, 5);
            });
        }
    } progress;
    Readings t;
    progress.db = &t.db;
    // setDone is called as garages finish; at done == 1, garage 1's row is already written.
    const BulkCharge run = acceptBulkReadings(t.session, 5, {kFeb, "30", ""}, {1, 2, 3}, progress);
    QVERIFY(!run.outcome.hasMessage());
    QCOMPARE(run.charged, 3);
    const RowSet rows = t.dm().select("select KOD_GAR, TIPRES from NACHISL_RES order by KOD");
    QCOMPARE(rows.rowCount(), 4);
    // By key: garage 1's bulk row, the other copy's row, then garages 2 and 3 under later keys,
    // with none lost or overwritten.
    const QList<QPair<int, int>> expected{{1, 5}, {3, 2}, {2, 5}, {3, 5}};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(qMakePair(rows.value(i, 0).toInt(), rows.value(i, 1).toInt()), expected[i]);
}

QTEST_GUILESS_MAIN(TstReadingCommands)
#include "tst_reading_commands.moc"
