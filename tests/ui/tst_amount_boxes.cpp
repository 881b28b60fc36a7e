/*
 * Tests that each dialog keeps a stored number intact on a round trip. Each test builds its own
 * Boxes session and writes a row through UnitOfWork with the value from its data row. It then
 * opens the real dialog on that row and clicks OK without touching the number. Last, it reads the
 * columns back and compares them with the value. The locale is set to Russian once, so boxes use
 * the comma separator that texts such as "0,00" depend on.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include "admin/tsettings.h"
#include "billing/charge_commands.h"
#include "billing/payment_commands.h"
#include "billing/tnach.h"
#include "billing/toplatchv.h"
#include "card/tgarmain.h"
#include "cash/cash_commands.h"
#include "cash/tkassa.h"
#include "data/balances.h"
#include "data/datasets.h"
#include "meters/reading_commands.h"
#include "meters/resource_payment.h"
#include "meters/toplatpok.h"
#include "meters/tpokazan.h"
#include "reference/tsprcen.h"
#include "tests/support/captioned_input.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// Every box of every dialog that shows an amount, units, a rate, a size or a price: a stored
// value with 15 significant digits (more characters than the box lets a person type) goes
// through the real dialog and is saved back unchanged; a proposed payment settles exactly.
class TstAmountBoxes : public QObject {
    Q_OBJECT

  private slots:
    // Sets the default locale before any dialog is built, so every box formats and parses with a
    // comma.
    void initTestCase();
    void chargeAmount_data() { fifteenDigits(); }
    void chargeAmount();
    void duesPaymentAsProposed_data();
    void duesPaymentAsProposed();
    void duesPaymentThroughLink();
    void readingEdit_data() { fifteenDigits(); }
    void readingEdit();
    void resourcePaymentEdit_data() { fifteenDigits(); }
    void resourcePaymentEdit();
    void cashOperationEdit_data() { fifteenDigits(); }
    void cashOperationEdit();
    void prices_data() { fifteenDigits(); }
    void prices();
    void garageSizes_data() { fifteenDigits(); }
    void garageSizes();
    void settingsRates_data() { fifteenDigits(); }
    void settingsRates();

  private:
    // Shared data rows; most *_data slots consist of just this call.
    static void fifteenDigits();
};

namespace {

// Garage 1, shown on the card; every right at its change level.
struct Boxes : TestSession {
    Boxes() {
        prv() = Prv{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
        dm().unitOfWork([](UnitOfWork& uow) {
            uow.exec("update SETT set CHV_ACT=1, E_ACT=1, HV_ACT=1, GV_ACT=1, O_ACT=1");
            garage(uow, 1, "1", 1);
        });
        // Reloads SETT after the update above, so that reads through dm() see the changed flags.
        dm().reopenSett();
        session.kodGar = 1;
    }
    QVariant stored(const char* sql) { return dm().scalar(QLatin1String(sql)); }
};

// Every dialog here is expected to name its OK button "btnOk".
QPushButton* okButton(QWidget* window) {
    return window->findChild<QPushButton*>("btnOk");
}

}  // namespace

void TstAmountBoxes::fifteenDigits() {
    QTest::addColumn<double>("value");
    // 5 digits before the separator and 10 after make 15 significant digits.
    QTest::newRow("ten decimals") << 12345.6789012345;
    // Leading zeros don't count: 123456789012345 is the 15.
    QTest::newRow("below one") << 0.0123456789012345;
    // 14 digits before the separator plus one after.
    QTest::newRow("fourteen places before the separator") << 98765432109876.5;
}

void TstAmountBoxes::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TstAmountBoxes::chargeAmount() {
    QFETCH(double, value);
    Boxes t;
    t.dm().unitOfWork([&](UnitOfWork& uow) {
        charge(uow, 10, 1, value);
        amend(uow, "NACHISL", 10, {{"SUM_PL", value}, {"TIP_PL", 1}, {"NAZN", "Взнос"}});
    });
    // openCharge loads charge 10, which was amended above so that SUM_PL and SUMMA both hold
    // value. Both columns are checked after OK.
    TNach dialog(t.session, *openCharge(t.session, 10));
    okButton(&dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(t.stored("select SUM_PL from NACHISL where KOD=10").toDouble(), value);
    QCOMPARE(t.stored("select SUMMA from NACHISL where KOD=10").toDouble(), value);
}

void TstAmountBoxes::duesPaymentAsProposed_data() {
    fifteenDigits();
    // 5,8 × 3,1 = 17,98, and 17,98 / 18 × 1500 = 1498,333…, a repeating fraction with no exact
    // decimal text. The payment must still settle the charge with no remainder.
    QTest::newRow("1500 × (5,8 × 3,1 / 18)") << 1500 * (5.8 * 3.1 / 18);
}

void TstAmountBoxes::duesPaymentAsProposed() {
    QFETCH(double, value);
    Boxes t;
    t.dm().unitOfWork([&](UnitOfWork& uow) { charge(uow, 10, 1, value); });
    // Only the receipt number is typed, so the sum saved is the one proposePayment offered.
    TOplatCHV dialog(t.session, 10, *proposePayment(t.session, 10));
    input(&dialog, "№ квитанции")->setText("А-1");
    okButton(&dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(t.stored("select SUMMA from PLATEZ").toDouble(), value);
    QCOMPARE(t.stored("select PEREPLATA from PLATEZ").toDouble(), 0.0);
    // The charge balance reads "0,00" and the garage's debt is 0.
    QCOMPARE(chargeBalance(t.dm(), 10, value).zadolzS, QString("0,00"));
    QCOMPARE(CHV_Dolg(t.dm(), 1), 0.0);
}

void TstAmountBoxes::duesPaymentThroughLink() {
    // Charge 11 is overpaid by 300: the link offers the garage's whole debt, 1198,33….
    Boxes t;
    t.dm().unitOfWork([](UnitOfWork& uow) {
        charge(uow, 10, 1, 1500 * (5.8 * 3.1 / 18));
        charge(uow, 11, 1, 100);
        duesPayment(uow, 100, 1, 11, 400);
    });
    TOplatCHV dialog(t.session, 10, *proposePayment(t.session, 10));
    dialog.link()->click();
    input(&dialog, "№ квитанции")->setText("А-1");
    okButton(&dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // After paying through the link, the debt must be within 1e-9 of zero and must show as "0,00"
    // in money format.
    QVERIFY(std::abs(CHV_Dolg(t.dm(), 1)) < 1e-9);
    QCOMPARE(balanceText(CHV_Dolg(t.dm(), 1), Measure::Money), QString("0,00"));
}

void TstAmountBoxes::readingEdit() {
    QFETCH(double, value);
    Boxes t;
    t.dm().unitOfWork([&](UnitOfWork& uow) {
        meterReading(uow, 4, 1, 3, QDate(2024, 2, 10), value, value, value);
    });
    TPokazan dialog(t.session, 3, *openReading(t.session, 3, 4));
    okButton(&dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // After OK, NOVPOK, PREDPOK and NACH of reading 4 must all still hold value.
    const QVariantMap row = t.dm().rowByKod(ds::NachRes(3), 4);
    for (const char* column : {"NOVPOK", "PREDPOK", "NACH"})
        QCOMPARE(row.value(column).toDouble(), value);
}

void TstAmountBoxes::resourcePaymentEdit() {
    QFETCH(double, value);
    Boxes t;
    t.dm().unitOfWork([&](UnitOfWork& uow) { resourcePayment(uow, 10, 1, 4, value, value); });
    TOplatPok dialog(t.session, 4, *openResourcePayment(t.session, 4, 10));
    // The receipt number is the only field typed; both amounts come from the stored payment.
    input(&dialog, "№ квитанции")->setText("А-1");
    okButton(&dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QVariantMap row = t.dm().rowByKod(ds::Platez(), 10);
    QCOMPARE(row.value("SUM_ED").toDouble(), value);
    QCOMPARE(row.value("SUMMA").toDouble(), value);
}

void TstAmountBoxes::cashOperationEdit() {
    QFETCH(double, value);
    Boxes t;
    t.dm().unitOfWork([&](UnitOfWork& uow) {
        cashOperation(uow, 200, value, "Аренда", "Сидоров");
        // A negative amount as well, so the sign also survives the box.
        cashOperation(uow, 201, -value, "Ремонт");
    });
    // Each operation is opened and accepted in its own dialog.
    for (int kod : {200, 201}) {
        TKassa dialog(t.session, *editCashOperation(t.session, kod));
        okButton(&dialog)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(t.dm().rowByKod(ds::Platez(), 200).value("SUMMA").toDouble(), value);
    QCOMPARE(t.dm().rowByKod(ds::Platez(), 201).value("SUMMA").toDouble(), -value);
}

void TstAmountBoxes::prices() {
    QFETCH(double, value);
    Boxes t;
    t.dm().unitOfWork([&](UnitOfWork& uow) {
        uow.update(ds::SprCen(),
                   {{"KOD", 1}, {"EE", value}, {"HV", value}, {"GV", value}, {"OT", value}});
    });
    TSprCen dialog(t.session);
    // load must succeed before OK can save the price row.
    QVERIFY(dialog.load());
    okButton(&dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    for (const char* column : {"EE", "HV", "GV", "OT"})
        QCOMPARE(t.dm().rowByKod(ds::SprCen(), 1).value(column).toDouble(), value);
}

void TstAmountBoxes::garageSizes() {
    QFETCH(double, value);
    Boxes t;
    t.dm().unitOfWork([&](UnitOfWork& uow) {
        amend(uow, "GAR", 1, {{"DLINA", value}, {"SHIR", value}, {"VYS", value}, {"STOIM", value}});
    });
    TGarMain card(t.session);
    QVERIFY(card.openExisting(1));
    // The card has no OK button here; save() is called directly.
    card.save();
    const QVariantMap row = t.dm().rowByKod(ds::Gar(), 1);
    for (const char* column : {"DLINA", "SHIR", "VYS", "STOIM"})
        QCOMPARE(row.value(column).toDouble(), value);
}

void TstAmountBoxes::settingsRates() {
    QFETCH(double, value);
    Boxes t;
    t.dm().unitOfWork([&](UnitOfWork& uow) {
        // One named parameter V is bound to all six columns.
        uow.exec(
            "update SETT set SDLIN=:V, SSHIR=:V, SVYS=:V, SPLOS=:V, VZNOSM=:V, VZNOSP=:V "
            "where KOD=1",
            {{"V", value}});
    });
    TSettings dialog(t.session);
    QVERIFY(dialog.load());
    okButton(&dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    for (const char* column : {"SDLIN", "SSHIR", "SVYS", "SPLOS", "VZNOSM", "VZNOSP"})
        QCOMPARE(t.dm().scalar(QStringLiteral("select %1 from SETT").arg(column)).toDouble(),
                 value);
}

QTEST_MAIN(TstAmountBoxes)
#include "tst_amount_boxes.moc"
