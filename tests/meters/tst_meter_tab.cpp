/*
 * Exercises the meter tab's commands without widgets: the debt, overpayment and last-reading
 * figures of one resource, the payment list with its grouped amounts, deleting readings, and the
 * refusal of every change when ZK is 1. Each test builds a fresh Meters fixture, so rows written
 * by one test never reach another. The locale set once in initTestCase fixes the decimal comma and
 * the group separator that the expected strings use.
 */
#include <QtTest>
#include "core/rights.h"
#include "data/progress.h"
#include "meters/meter_tab.h"
#include "meters/reading_commands.h"
#include "meters/resource_payment.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// A meter tab's figures and lists, its deletions, and the cash right every change needs.
class TstMeterTab : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void figures_data();
    void figures();
    void paymentsShownGrouped();
    void deletingReadingLeavesPayments();
    void viewRightRefusesEveryChange_data();
    void viewRightRefusesEveryChange();
};

namespace {

const QDate kJan(2024, 1, 10);

// Garage 1 with electricity readings 1 (80 units, meter 1080) and 2 (50 units, meter 1130)
// and a payment of 100 units; the card shows it.
struct Meters : TestSession {
    Meters() {
        // The tests expect changes to go through at 2; viewRightRefusesEveryChange lowers it to 1
        // and expects every change refused.
        prv().ZK = 2;
        dm().unitOfWork([](UnitOfWork& uow) {
            garage(uow, 1, "1", 1);
            // Charged units total 80 + 50 = 130 against 100 paid, so the untouched fixture shows a
            // debt of 30 and a last reading of 1130.
            meterReading(uow, 1, 1, 2, kJan, 1080, 1000, 80);
            meterReading(uow, 2, 1, 2, kJan, 1130, 1080, 50);
            resourcePayment(uow, 10, 1, 2, 100, 520);
        });
        // loadMeterFigures and deleteReading take no garage argument; garage 1 comes from the
        // session.
        session.kodGar = 1;
    }
    int count(const QString& sql) { return dm().scalar(sql).toInt(); }
    // Resource 2 by default, the one the fixture fills; resource 4 has no rows and shows zeros.
    MeterFigures figures(int code = 2) { return *loadMeterFigures(session, code); }
};

}  // namespace

void TstMeterTab::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TstMeterTab::figures_data() {
    QTest::addColumn<double>("extraPaid");  // units paid besides the fixture's 100
    QTest::addColumn<QString>("pereplata");
    QTest::addColumn<QString>("dolg");

    // Only the fixture's 100 paid against 130 charged: debt 30, nothing overpaid.
    QTest::newRow("debt") << 0.0 << "0"
                          << "30";
    // 100 + 42 = 142 paid against 130 charged: overpaid by 12, no debt.
    QTest::newRow("overpaid by 12") << 42.0 << "12"
                                    << "0";
    // The extra paid is built from fractions that add up to the 30 owed, and both figures must
    // read 0 rather than a leftover remainder.
    QTest::newRow("settled with fractions") << 29.9 + 0.1 << "0"
                                            << "0";
}

void TstMeterTab::figures() {
    QFETCH(double, extraPaid);
    QFETCH(QString, pereplata);
    QFETCH(QString, dolg);
    Meters t;
    // Payment 11 is added only for a non-zero extra, so the debt row keeps the fixture's single
    // payment.
    if (extraPaid != 0)
        t.dm().unitOfWork([&](UnitOfWork& uow) { resourcePayment(uow, 11, 1, 2, extraPaid, 0); });
    const MeterFigures f = t.figures();
    QCOMPARE(f.pereplata, pereplata);
    QCOMPARE(f.dolg, dolg);
    QCOMPARE(f.last, QString("1130"));
    // Another resource of the same garage has nothing.
    QCOMPARE(t.figures(4).last, QString("0"));
    QCOMPARE(t.figures(4).dolg, QString("0"));
}

void TstMeterTab::paymentsShownGrouped() {
    Meters t;
    // Key 11 is above the fixture's 10, so this payment sorts first; its amounts pass a thousand
    // and show the locale's narrow no-break space as a group separator.
    t.dm().unitOfWork([](UnitOfWork& uow) { resourcePayment(uow, 11, 1, 2, 1234.5, 6419.4); });
    const RowSet rows = *loadResourcePayments(t.session, 2);
    QCOMPARE(rows.rowCount(), 2);
    QCOMPARE(rows.value(0, "KOD").toInt(), 11);  // newest first
    QCOMPARE(rows.value(0, "SumEdS").toString(), QString("1\u202F234,50"));
    QCOMPARE(rows.value(0, "SummaS").toString(), QString("6\u202F419,40"));
    QCOMPARE(rows.value(1, "SummaS").toString(), QString("520,00"));
}

void TstMeterTab::deletingReadingLeavesPayments() {
    Meters t;
    // One Yes for each of the two deletions below; both confirmation texts are checked at the end.
    t.prompter.answers << true << true;
    QVERIFY(deleteReading(t.session, 2, 2).changed);
    QCOMPARE(t.count("select count(*) from PLATEZ"), 1);
    MeterFigures f = t.figures();
    // With reading 2's 50 units gone, only 80 are charged against 100 paid: overpaid by 20.
    QCOMPARE(f.pereplata, QString("20"));
    QCOMPARE(f.dolg, QString("0"));
    QCOMPARE(f.last, QString("1080"));
    QVERIFY(deleteReading(t.session, 2, 1).changed);
    // With no readings left, the last reading falls back to 0.
    QCOMPARE(t.figures().last, QString("0"));
    QCOMPARE(t.prompter.texts(), QStringList(2, QString::fromUtf8(kConfirmDelete)));
    // A reading of another resource is not this tab's to delete.
    t.prompter.answers << true;
    t.dm().unitOfWork([](UnitOfWork& uow) { meterReading(uow, 5, 1, 3, kJan, 10, 0, 10); });
    // Reading 5 belongs to resource 3 but is asked for under resource 2; a count of 1 shows that
    // it stays.
    deleteReading(t.session, 2, 5);
    QCOMPARE(t.count("select count(*) from NACHISL_RES"), 1);
}

void TstMeterTab::viewRightRefusesEveryChange_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("add reading") << 0;
    QTest::newRow("accept reading") << 1;
    QTest::newRow("bulk readings") << 2;
    QTest::newRow("delete reading") << 3;
    QTest::newRow("add payment") << 4;
    QTest::newRow("delete payment") << 5;
}

void TstMeterTab::viewRightRefusesEveryChange() {
    QFETCH(int, command);
    Meters t;
    // Lowered from the fixture's 2, so each command below must return kNoRightsMessage.
    t.prv().ZK = 1;
    t.prompter.answers << true;
    Outcome outcome;
    NoProgress none;
    ReadingInput reading;
    reading.dat = kJan;
    reading.novpok = reading.predpok = reading.nach = "1";
    switch (command) {
        case 0:
            outcome = newReading(t.session, 2).outcome;
            break;
        case 1:
            outcome = acceptReading(t.session, 2, reading).outcome;
            break;
        case 2:
            // Bulk input of date, units and note, for garage 1 only.
            outcome = acceptBulkReadings(t.session, 2, {kJan, "1", ""}, {1}, none).outcome;
            break;
        case 3:
            outcome = deleteReading(t.session, 2, 1).outcome;
            break;
        case 4:
            outcome = newResourcePayment(t.session, 2).outcome;
            break;
        case 5:
            outcome = deleteResourcePayment(t.session, 2, 10).outcome;
            break;
    }
    QCOMPARE(outcome.message, QString(kNoRightsMessage));
    QVERIFY(t.prompter.shown().isEmpty());  // refused before any question
    // The fixture's two readings and one payment are left untouched.
    QCOMPARE(t.count("select count(*) from NACHISL_RES"), 2);
    QCOMPARE(t.count("select count(*) from PLATEZ"), 1);
}

QTEST_GUILESS_MAIN(TstMeterTab)
#include "tst_meter_tab.moc"
