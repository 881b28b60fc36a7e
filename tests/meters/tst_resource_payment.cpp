/*
 * Checks the resource payment commands on a cashier fixture where garage 1 owes 30 electricity
 * units at a price of 5.2 and garage 2 has paid ahead. newResourcePayment proposes units and a sum
 * from the debt and the price; sumForUnits and unitsForSum convert one amount into the other,
 * reading the price afresh each time, and give nothing when the price is zero or missing.
 * acceptResourcePayment stores a PLATEZ row, gives a new payment the running number and advances
 * it, while an edited payment keeps its own number. A refused payment must leave the payment count
 * and the running number unchanged.
 */
#include <QtTest>
#include "core/rights.h"
#include "data/formatting.h"
#include "meters/resource_payment.h"
#include "tests/support/cashier_session.h"
#include "tests/support/rows.h"

using namespace fixture;

// The resource payment dialog's commands: the proposal, the two amounts following each
// other through the price, what a payment stores and the running number.
class TstResourcePayment : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void proposal_data();
    void proposal();
    void conversions();
    void stored_data();
    void stored();
    void editAdvancesNumberKeepsOwn();
    void refusedWritesNothing_data();
    void refusedWritesNothing();
};

namespace {

// Garage 1 charged 80 + 50 kWh and paid for 100: a debt of 30 units. Electricity at 5.2.
struct Payments : CashierSession {
    Payments()
        : CashierSession([](UnitOfWork& uow) {
              reading(uow, 1, 1, 2, 80);
              reading(uow, 2, 1, 2, 50);
              // 100 units for 520, which is 100 × 5.2; with 80 + 50 charged this leaves 30 units
              // owed.
              resourcePayment(uow, 10, 1, 2, 100, 520);
              resourcePayment(uow, 11, 2, 2, 12, 62.4);  // garage 2 paid ahead
              // The price is read from this SPRCEN row; proposal and conversions change or delete
              // it.
              uow.exec("update SPRCEN set EE=5.2 where KOD=1");
          }) {}
};

// Fixed date and note; a blank receipt number makes the cash flag decide BEZNAL.
ResourcePaymentInput paying(const QString& numKv, double units, double summa, bool cash = false) {
    ResourcePaymentInput in;
    in.datPl = QDate(2024, 3, 1);
    in.numKv = numKv;
    in.units = units;
    in.summa = summa;
    in.prim = "март";
    in.cash = cash;
    return in;
}

}  // namespace

void TstResourcePayment::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TstResourcePayment::proposal_data() {
    QTest::addColumn<int>("garage");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("units");
    QTest::addColumn<double>("summa");

    // 30 units × 5.2 = 156.
    QTest::newRow("unit debt") << 1 << 5.2 << 30.0 << 156.0;
    // Paid ahead gives a proposal of 0 and 0, not a negative amount.
    QTest::newRow("paid ahead") << 2 << 5.2 << 0.0 << 0.0;
    // Units still follow the debt; only the sum drops to 0.
    QTest::newRow("zero price leaves the sum") << 1 << 0.0 << 30.0 << 0.0;
}

void TstResourcePayment::proposal() {
    QFETCH(int, garage);
    QFETCH(double, price);
    QFETCH(double, units);
    QFETCH(double, summa);
    Payments t;
    t.dm().unitOfWork([&](UnitOfWork& uow) {
        uow.exec("update SPRCEN set EE=:P where KOD=1", {{"P", price}});
    });
    // The garage the dialog opens for is taken from the session.
    t.session.kodGar = garage;
    const Result<ResourcePaymentDialog> d = newResourcePayment(t.session, 2);
    QVERIFY(d);
    QCOMPARE(*d->values.units, units);
    QCOMPARE(*d->values.summa, summa);
    QCOMPARE(d->values.datPl, t.clock.today());
    QCOMPARE(resourcePaymentCaption(2), QString("Оплата электроэнергии"));
}

void TstResourcePayment::conversions() {
    Payments t;
    QCOMPARE(sumForUnits(t.session, 2, 30), std::optional<double>(156));
    const std::optional<double> units = unitsForSum(t.session, 2, 100);
    QVERIFY(units);
    // 100 / 5.2 = 19.2307…, printed to two decimals with a comma.
    QCOMPARE(groupedMoneyText(*units), QString("19,23"));
    // The price is read afresh: a change in the directory counts at once.
    t.dm().unitOfWork([](UnitOfWork& uow) { uow.exec("update SPRCEN set EE=0 where KOD=1"); });
    // A zero price gives no amount either way rather than dividing by it.
    QVERIFY(!sumForUnits(t.session, 2, 30));
    QVERIFY(!unitsForSum(t.session, 2, 100));
    t.dm().unitOfWork([](UnitOfWork& uow) { uow.exec("delete from SPRCEN"); });
    QVERIFY(!sumForUnits(t.session, 2, 30));
}

void TstResourcePayment::stored_data() {
    QTest::addColumn<QString>("numKv");
    QTest::addColumn<bool>("cash");
    QTest::addColumn<int>("beznal");

    QTest::newRow("receipt number: non-cash") << "А-17" << false << 1;
    // Blanks only count as no number; the cash answer then makes the payment cash.
    QTest::newRow("no number, cash answered") << "  " << true << 0;
}

void TstResourcePayment::stored() {
    QFETCH(QString, numKv);
    QFETCH(bool, cash);
    QFETCH(int, beznal);
    Payments t;
    const Result<int> saved = acceptResourcePayment(t.session, 3, paying(numKv, 2.5, 100, cash));
    QVERIFY(saved);
    const QVariantMap row = t.dm().rowByKod(ds::Platez(), *saved);
    QCOMPARE(row["KOD_GAR"].toInt(), 1);
    QCOMPARE(row["TIPOPER"].toInt(), 3);
    // The payment takes running number 57 and the counter moves to 58.
    QCOMPARE(row["NUMPP"].toInt(), 57);
    QCOMPARE(row["BEZNAL"].toInt(), beznal);
    QCOMPARE(row["SUM_ED"].toDouble(), 2.5);
    QCOMPARE(row["SUMMA"].toDouble(), 100.0);
    QCOMPARE(row["DATPL"].toDateTime().date(), QDate(2024, 3, 1));
    // Resource payments are stored with no charge link and no overpayment.
    QVERIFY(row["KOD_NACH"].isNull() && row["PEREPLATA"].isNull());
    QCOMPARE(t.nump(), 58);
}

void TstResourcePayment::editAdvancesNumberKeepsOwn() {
    Payments t;
    // Units bought for 100 at 5.2: more decimals than the box shows.
    const double units = 100 / 5.2;
    t.dm().unitOfWork([&](UnitOfWork& uow) {
        resourcePayment(uow, 20, 1, 2, units, 100);
        amend(uow, "PLATEZ", 20, {{"NUMPP", 5}, {"NUMKV", "К-1"}, {"BEZNAL", 1}});
        uow.exec("update SPRCEN set EE=6 where KOD=1");  // the price has changed since
    });
    const Result<ResourcePaymentDialog> d = openResourcePayment(t.session, 2, 20);
    QVERIFY(d && d->canAccept);
    // Accepting the opened dialog updates payment 20 rather than adding one; units stay unrounded
    // and are not recomputed at the new price 6.
    QCOMPARE(*acceptResourcePayment(t.session, 2, d->values), 20);
    const QVariantMap row = t.dm().rowByKod(ds::Platez(), 20);
    QCOMPARE(row["SUM_ED"].toDouble(), units);
    QCOMPARE(row["SUMMA"].toDouble(), 100.0);
    QCOMPARE(row["NUMPP"].toInt(), 5);
    QCOMPARE(row["BEZNAL"].toInt(), 1);
    // The running number still moves to 58 although the payment keeps its own NUMPP 5.
    QCOMPARE(t.nump(), 58);
    QCOMPARE(t.payments(), 3);
}

void TstResourcePayment::refusedWritesNothing_data() {
    QTest::addColumn<int>("zk");
    QTest::addColumn<QString>("numKv");
    QTest::addColumn<bool>("cash");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<bool>("nothing");  // 0 units for 0
    // Compared as a prefix of the returned message.
    QTest::addColumn<QString>("message");

    QTest::newRow("view-only cash right")
        << 1 << "А-1" << false << false << false << kNoRightsMessage;
    // A seven-character receipt number is refused with its own message.
    QTest::newRow("receipt number of seven")
        << 2 << "1234567" << false << false << false << kReceiptNumberTooLong;
    QTest::newRow("no number, not cash")
        << 2 << "" << false << false << false << kSaveFailedMessage;
    QTest::newRow("amount not a number")
        << 2 << "А-1" << false << true << false << kSaveFailedMessage;
    QTest::newRow("text the database cannot hold")
        << 2 << "中" << false << false << false << kSaveFailedMessage;
    QTest::newRow("nothing paid") << 2 << "А-1" << false << false << true
                                  << QString::fromUtf8(kSaveFailedMessage) + '\n' +
                                         QString::fromUtf8(kNothingPaidReason);
}

void TstResourcePayment::refusedWritesNothing() {
    QFETCH(int, zk);
    QFETCH(QString, numKv);
    QFETCH(bool, cash);
    QFETCH(bool, unreadable);
    QFETCH(bool, nothing);
    QFETCH(QString, message);
    Payments t;
    t.prv().ZK = zk;
    ResourcePaymentInput in = paying(numKv, nothing ? 0 : 10, nothing ? 0 : 52, cash);
    // An unset sum stands for an amount that did not read as a number.
    if (unreadable)
        in.summa.reset();
    const Result<int> saved = acceptResourcePayment(t.session, 2, in);
    QVERIFY(!saved);
    QVERIFY(saved.outcome.message.startsWith(message));
    QCOMPARE(t.payments(), 2);
    // Nothing written and the running number not advanced.
    QCOMPARE(t.nump(), 57);
    // Without the change level even opening a new payment fails.
    if (zk < 2)
        QVERIFY(!newResourcePayment(t.session, 2));
}

QTEST_GUILESS_MAIN(TstResourcePayment)
#include "tst_resource_payment.moc"
