/*
 * Checks the payment dialog's commands against a database seeded by the Payments fixture. Each
 * test builds a fresh fixture, so three payments exist and the payment counter stands at 57.
 * proposePayment and overpaymentLink give what the dialog offers for a charge, needsCashQuestion
 * and acceptPayment decide and store a payment, and openPayment reads one back. Saved rows are
 * read straight from PLATEZ and the counter through nump(), so each test checks both the returned
 * values and what reached the database. Refused saves and a second connection check that a failing
 * save writes no row and takes no number.
 */
#include <QtTest>
#include "billing/payment_commands.h"
#include "core/rights.h"
#include "data/formatting.h"
#include "data/running_number.h"
#include "tests/support/cashier_session.h"
#include "tests/support/rows.h"

using namespace fixture;

// The payment dialog's commands: what it proposes, what a payment stores, the running number.
class TstPaymentCommands : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void proposal_data();
    void proposal();
    void link_data();
    void link();
    void stored_data();
    void stored();
    void proposedSumPaysTheDebtExactly();
    void refusedSaveWritesNothing_data();
    void refusedSaveWritesNothing();
    void twoCashiersGetTwoNumbers();
    void openedPaymentShowsItsValues();
};

namespace {

// Garage 1 with charge 10 of 1000 (300 paid) and charge 11 of 500 (800 paid): balance −400.
// Garage 2 with charge 20 of 1000 paid 1200.
struct Payments : CashierSession {
    Payments()
        : CashierSession([](UnitOfWork& uow) {
              // Charges 10 and 11 both belong to garage 1, so its balance mixes an underpaid
              // charge with an overpaid one.
              charge(uow, 10, 1, 1000);
              // The due date and purpose set here make up the expected charge text in proposal and
              // openedPaymentShowsItsValues.
              amend(uow, "NACHISL", 10,
                    {{"SROK", QDateTime(QDate(2024, 3, 31), QTime(0, 0))}, {"NAZN", "Взнос 2024"}});
              charge(uow, 11, 1, 500);
              charge(uow, 20, 2, 1000);
              duesPayment(uow, 100, 1, 10, 300);
              duesPayment(uow, 101, 1, 11, 800);
              duesPayment(uow, 102, 2, 20, 1200);
          }) {}
};

// Every input pays charge 10, whose remaining 700 is the 1000 charged less the 300 paid.
PaymentInput paying(const QString& summa, const QString& numKv = QStringLiteral("А-1")) {
    PaymentInput in;
    in.kodNach = 10;
    in.remaining = 700;
    in.numKv = numKv;
    in.datPl = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
    in.summa = summa;
    in.prim = QStringLiteral("касса");
    return in;
}

}  // namespace

void TstPaymentCommands::initTestCase() {
    // The charge's text carries a date in the locale's short format.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TstPaymentCommands::proposal_data() {
    QTest::addColumn<int>("garage");
    QTest::addColumn<int>("charge");
    QTest::addColumn<double>("remaining");
    QTest::addColumn<QVariant>("offered");  // null: no link

    // Garage 1 owes 400 overall, less than the 700 left on charge 10, so the link offers 400.
    QTest::newRow("part paid, other charge overpaid") << 1 << 10 << 700.0 << QVariant(400.0);
    // Charge 20 was paid 200 over, so nothing remains, and the link offers 0 because the credit
    // leaves no debt.
    QTest::newRow("overpaid charge proposes 0") << 2 << 20 << 0.0 << QVariant(0.0);
}

void TstPaymentCommands::proposal() {
    QFETCH(int, garage);
    QFETCH(int, charge);
    QFETCH(double, remaining);
    QFETCH(QVariant, offered);
    Payments t;
    t.session.kodGar = garage;
    const Result<PaymentProposal> p = proposePayment(t.session, charge);
    QVERIFY(p);
    QCOMPARE(p->remaining, remaining);
    QCOMPARE(p->summa, plainMoneyText(remaining));
    QCOMPARE(p->date, t.clock.today());
    QCOMPARE(p->link.has_value(), !offered.isNull());
    if (p->link)
        QCOMPARE(p->link->offered, offered.toDouble());
    if (charge == 10)
        QCOMPARE(p->charge, QString("Срок: 31.03.2024 / Сумма: 1\u202F000,00 / Взнос 2024"));
}

void TstPaymentCommands::link_data() {
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("text");  // empty: no link

    // A credit balance still gives a link, showing a debt of 0,00.
    QTest::newRow("credit") << 150.0
                            << "Долг с учётом переплат: 0,00 р. Нажмите, чтобы учесть переплаты.";
    QTest::newRow("debt below the charge")
        << -400.0 << "Долг с учётом переплат: 400,00 р. Нажмите, чтобы учесть переплаты.";
    // When the garage's debt is at least the 700 left, counting overpayments lowers nothing, so no
    // link appears; equality counts as covered.
    QTest::newRow("debt covers the charge") << -1200.0 << QString();
    QTest::newRow("debt equals the charge") << -700.0 << QString();
}

void TstPaymentCommands::link() {
    QFETCH(double, balance);
    QFETCH(QString, text);
    const std::optional<OverpaymentLink> l = overpaymentLink(balance, 700);
    QCOMPARE(l ? l->text : QString(), text);
}

void TstPaymentCommands::stored_data() {
    QTest::addColumn<QString>("summa");
    QTest::addColumn<QString>("numKv");
    QTest::addColumn<double>("pereplata");
    QTest::addColumn<int>("beznal");

    // Paying 900 with 700 remaining stores the 200 above the debt as PEREPLATA.
    QTest::newRow("above the debt") << "900"
                                    << "А-1" << 200.0 << 1;
    QTest::newRow("below the debt") << "500"
                                    << "А-1" << 0.0 << 1;
    // A blank receipt number makes needsCashQuestion true, and the payment is stored with BEZNAL
    // 0.
    QTest::newRow("cash, no receipt") << "700"
                                      << "  " << 0.0 << 0;
}

void TstPaymentCommands::stored() {
    QFETCH(QString, summa);
    QFETCH(QString, numKv);
    QFETCH(double, pereplata);
    QFETCH(int, beznal);
    Payments t;
    PaymentInput in = paying(summa, numKv);
    QCOMPARE(needsCashQuestion(in), beznal == 0);
    // The cash question is answered yes, as the dialog would; this lets a row without a receipt
    // number save.
    in.cash = needsCashQuestion(in);

    const Result<PaymentSaved> saved = acceptPayment(t.session, in);
    QVERIFY(saved);
    // The payment takes the fixture's number 57, and the counter moves on to 58.
    QCOMPARE(saved->numpp, 57);
    QCOMPARE(t.nump(), 58);
    const RowSet row = t.dm().select("select * from PLATEZ where KOD=:KOD", {{"KOD", saved->kod}});
    QCOMPARE(row.value(0, "NUMPP").toInt(), 57);
    QCOMPARE(row.value(0, "PEREPLATA").toDouble(), pereplata);
    QCOMPARE(row.value(0, "BEZNAL").toInt(), beznal);
    QCOMPARE(row.value(0, "TIPOPER").toInt(), 1);
    QCOMPARE(row.value(0, "KOD_GAR").toInt(), 1);
    QCOMPARE(row.value(0, "KOD_NACH").toInt(), 10);
    QCOMPARE(row.value(0, "SUMMA").toDouble(), summa.toDouble());
    QVERIFY(row.value(0, "SUM_ED").isNull());
}

// The box shows the debt to kopecks; paying what it proposes pays the debt itself, to its
// last binary digit, so nothing stays owed. A sum typed anew is taken as typed.
void TstPaymentCommands::proposedSumPaysTheDebtExactly() {
    Payments t;
    // 1000/3 has no exact kopeck value, so the shown 333,33 and the stored debt differ in their
    // last digits.
    t.dm().unitOfWork([](UnitOfWork& uow) { charge(uow, 30, 2, 1000.0 / 3); });
    t.session.kodGar = 2;
    const Result<PaymentProposal> p = proposePayment(t.session, 30);
    QVERIFY(p);
    QCOMPARE(p->summa, QString("333,33"));
    PaymentInput in = paying(p->summa);
    in.kodNach = 30;
    // The unrounded debt from the proposal goes with the unchanged text, and that debt, not
    // 333,33, is what gets stored.
    in.remaining = p->remaining;
    in.cash = needsCashQuestion(in);
    const Result<PaymentSaved> saved = acceptPayment(t.session, in);
    QVERIFY(saved);
    QCOMPARE(
        t.dm().scalar("select SUMMA from PLATEZ where KOD=:KOD", {{"KOD", saved->kod}}).toDouble(),
        1000.0 / 3);
    // An amount that differs from the proposal is stored as typed.
    in.summa = QStringLiteral("0,01");
    const Result<PaymentSaved> cent = acceptPayment(t.session, in);
    QVERIFY(cent);
    QCOMPARE(
        t.dm().scalar("select SUMMA from PLATEZ where KOD=:KOD", {{"KOD", cent->kod}}).toDouble(),
        0.01);
}

void TstPaymentCommands::refusedSaveWritesNothing_data() {
    QTest::addColumn<int>("zk");
    QTest::addColumn<QString>("summa");
    QTest::addColumn<QString>("numKv");
    QTest::addColumn<QString>("message");

    const QString failed = QString::fromUtf8(kSaveFailedMessage);
    QTest::newRow("viewing user") << 1 << "700"
                                  << "А-1" << QString::fromUtf8(kNoRightsMessage);
    QTest::newRow("empty amount") << 2 << ""
                                  << "А-1" << failed;
    QTest::newRow("unreadable amount") << 2 << "7x"
                                       << "А-1" << failed;
    // With no receipt number and the cash answer left false, the save fails.
    QTest::newRow("no receipt, not taken as cash") << 2 << "700"
                                                   << "" << failed;
    // A zero amount, with or without decimals, adds this reason below the general failure message.
    const QString nothing = failed + '\n' + QString::fromUtf8(kNothingPaidReason);
    QTest::newRow("nothing paid") << 2 << "0"
                                  << "А-1" << nothing;
    QTest::newRow("nothing paid, with decimals") << 2 << "0,00"
                                                 << "А-1" << nothing;
}

void TstPaymentCommands::refusedSaveWritesNothing() {
    QFETCH(int, zk);
    QFETCH(QString, summa);
    QFETCH(QString, numKv);
    QFETCH(QString, message);
    Payments t;
    t.prv().ZK = zk;
    const Result<PaymentSaved> saved = acceptPayment(t.session, paying(summa, numKv));
    QVERIFY(!saved);
    QCOMPARE(saved.outcome.message, message);
    // The three fixture payments and the counter at 57 are unchanged, so a refused save neither
    // writes a row nor takes a number.
    QCOMPARE(t.payments(), 3);
    QCOMPARE(t.nump(), 57);
}

void TstPaymentCommands::twoCashiersGetTwoNumbers() {
    Payments t;
    std::unique_ptr<TDM> otherDm = t.db.connect();
    // A second session on its own connection, sharing the prompter, shell and clock, plays the
    // other cashier.
    Session other(*otherDm, t.prompter, t.shell, t.clock, t.session.trueCurrentDir);
    other.prv.ZK = 2;
    other.kodGar = 1;

    // Saving first, the other cashier gets number 57.
    const Result<PaymentSaved> second = acceptPayment(other, paying("10"));
    QVERIFY(second);

    // While the other cashier's next save holds the counter, this one fails whole instead
    // of taking the same number; the other save then gives up.
    struct GiveUp {};
    try {
        otherDm->unitOfWork([&](UnitOfWork& uow) {
            // Taking the number inside this open unit of work holds the counter until the unit of
            // work ends.
            takePaymentNumber(uow);
            const Result<PaymentSaved> clash = acceptPayment(t.session, paying("20"));
            QVERIFY(!clash);
            QVERIFY(clash.outcome.message.startsWith(QString::fromUtf8(kSaveFailedMessage)));
            // Throwing out of the unit of work abandons the number it took, so the later save gets
            // 58 and the counter ends at 59.
            throw GiveUp{};
        });
    } catch (const GiveUp&) {
    }
    // Only the other cashier's first payment was added; the clashing save left no row.
    QCOMPARE(t.payments(), 4);

    const Result<PaymentSaved> first = acceptPayment(t.session, paying("20"));
    QVERIFY(first);
    QCOMPARE(second->numpp, 57);
    QCOMPARE(first->numpp, 58);
    QCOMPARE(t.nump(), 59);
    QCOMPARE(t.payments(), 5);
}

void TstPaymentCommands::openedPaymentShowsItsValues() {
    Payments t;
    t.prv().ZK = 1;
    // A viewing user can open payment 100 of charge 10, and its stored 300 is shown without
    // decimals.
    const Result<PaymentView> v = openPayment(t.session, 10, 100);
    QVERIFY(v);
    QCOMPARE(v->summa, QString("300"));
    QCOMPARE(v->charge, QString("Срок: 31.03.2024 / Сумма: 1\u202F000,00 / Взнос 2024"));
}

QTEST_GUILESS_MAIN(TstPaymentCommands)
#include "tst_payment_commands.moc"
