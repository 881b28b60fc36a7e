/*
 * Tests the dues tab's figures on garage 1 of the Dues fixture, whose charges total 3000 against
 * 2600 paid. The figures come from loadChargeLines, duesBalance and loadDuesBalance, and the tab's
 * two deletions are deleteChargeWithPayments and deletePayment. The Russian locale is set once for
 * all tests, so amounts print with a decimal comma.
 */
#include <QtTest>
#include "billing/dues_tab.h"
#include "core/rights.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The dues tab's figures and its two deletions.
class TstDuesTab : public QObject {
    Q_OBJECT

  private slots:
    // Expected texts such as "600,00" depend on this default locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void chargeLines();
    void balanceBoxes_data();
    void balanceBoxes();
    void chargeGoesWithItsPayments_data();
    void chargeGoesWithItsPayments();
    void paymentDeletion();
};

namespace {

// Garage 1: charge 10 of 1000 paid 400, 11 of 1000 paid 1200, 12 of 1000 paid exactly
// (three payments 100, 200, 700). Garage 2: charge 20 of 500 paid 500.
struct Dues : TestSession {
    Dues() {
        prv().ZK = 2;
        dm().unitOfWork([](UnitOfWork& uow) {
            garage(uow, 1, "1", 1);
            garage(uow, 2, "2", 2);
            charge(uow, 10, 1, 1000);
            charge(uow, 11, 1, 1000);
            charge(uow, 12, 1, 1000);
            charge(uow, 20, 2, 500);
            duesPayment(uow, 100, 1, 10, 400);
            duesPayment(uow, 101, 1, 11, 1200);
            duesPayment(uow, 102, 1, 12, 100);
            duesPayment(uow, 103, 1, 12, 200);
            duesPayment(uow, 104, 1, 12, 700);
            duesPayment(uow, 200, 2, 20, 500);
        });
        session.kodGar = 1;
    }
    int count(const char* sql) { return dm().scalar(sql).toInt(); }
};

}  // namespace

void TstDuesTab::chargeLines() {
    Dues t;
    const Result<QList<ChargeLine>> lines = loadChargeLines(t.session);
    QVERIFY(lines);
    QCOMPARE(lines->size(), 3);
    const ChargeLine& exact = lines->at(0);  // newest first
    const ChargeLine& over = lines->at(1);
    const ChargeLine& debt = lines->at(2);
    // Charge 12's three payments add up to 1000, so its difference is 0 and its tone 0.
    QCOMPARE(exact.kod, 12);
    QCOMPARE(exact.paid, 1000.0);
    QCOMPARE(exact.differenceText, QString("0,00"));
    QCOMPARE(exact.tone, 0);
    QCOMPARE(over.paid, 1200.0);
    // An overpayment shows a plus sign and tone 1. A debt shows its size with no sign and tone -1,
    // while the numeric difference keeps -600.
    QCOMPARE(over.differenceText, QString("+200,00"));
    QCOMPARE(over.tone, 1);
    QCOMPARE(debt.paid, 400.0);
    QCOMPARE(debt.difference, -600.0);
    QCOMPARE(debt.differenceText, QString("600,00"));
    QCOMPARE(debt.tone, -1);
}

void TstDuesTab::balanceBoxes_data() {
    QTest::addColumn<double>("d");
    QTest::addColumn<QStringList>("boxes");  // Переплата, Долг, Взносы

    // A positive balance fills only the first box. A negative one puts its size into both the
    // second and third boxes, and perChv keeps the signed value.
    QTest::newRow("overpaid") << 300.0 << QStringList{"300,00", "0,00", "0,00"};
    QTest::newRow("in debt") << -250.5 << QStringList{"0,00", "250,50", "250,50"};
    QTest::newRow("settled") << 0.0 << QStringList{"0,00", "0,00", "0,00"};
}

void TstDuesTab::balanceBoxes() {
    QFETCH(double, d);
    QFETCH(QStringList, boxes);
    const DuesBalance b = duesBalance(d);
    QStringList expected = boxes;
    // The commas are swapped for the default locale's separator, so the rows still match if that
    // default differs.
    expected.replaceInStrings(",", QLocale().decimalPoint());
    QCOMPARE((QStringList{b.pereplata, b.dolg, b.vznosy}), expected);
    QCOMPARE(b.perChv, d);
}

void TstDuesTab::chargeGoesWithItsPayments_data() {
    QTest::addColumn<int>("zk");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("gone");

    QTest::newRow("cashier, yes") << 2 << true << true;
    QTest::newRow("cashier, no") << 2 << false << false;
    // Here the answer is Yes, yet the lowered ZK refuses the deletion anyway.
    QTest::newRow("viewing user") << 1 << true << false;
}

void TstDuesTab::chargeGoesWithItsPayments() {
    QFETCH(int, zk);
    QFETCH(bool, yes);
    QFETCH(bool, gone);
    Dues t;
    t.prv().ZK = zk;
    t.prompter.answers.enqueue(yes);
    // Before the deletion: 3000 charged against 2600 paid, a balance of -400.
    QCOMPARE(loadDuesBalance(t.session)->perChv, -400.0);

    // Charge 12's three payments are deleted with it, so PLATEZ falls from 6 rows to 3.
    const Change c = deleteChargeWithPayments(t.session, 12);
    QCOMPARE(c.changed, gone);
    // A lowered ZK is refused with kNoRightsMessage. Otherwise the question kConfirmDeleteCharge
    // is asked, and the answer decides the outcome.
    if (zk < 2)
        QCOMPARE(c.outcome.message, QString::fromUtf8(kNoRightsMessage));
    else
        QCOMPARE(t.prompter.lastText(), QString::fromUtf8(kConfirmDeleteCharge));
    QCOMPARE(t.count("select count(*) from NACHISL where KOD=12"), gone ? 0 : 1);
    QCOMPARE(t.count("select count(*) from PLATEZ where KOD_NACH=12"), gone ? 0 : 3);
    QCOMPARE(t.count("select count(*) from PLATEZ"), gone ? 3 : 6);
    // Without the charge and its payments the balance stays −400.
    QCOMPARE(loadDuesBalance(t.session)->dolg, QString("400,00"));
}

void TstDuesTab::paymentDeletion() {
    Dues t;
    t.prompter.answers.enqueue(true);
    const Change c = deletePayment(t.session, 104);
    QVERIFY(c.changed);
    QCOMPARE(t.count("select count(*) from PLATEZ"), 5);
    // Removing payment 104 of 700 leaves 2600 − 700 = 1900 paid against 3000, so the balance falls
    // to -1100.
    QCOMPARE(loadDuesBalance(t.session)->perChv, -1100.0);
}

QTEST_GUILESS_MAIN(TstDuesTab)
#include "tst_dues_tab.moc"
