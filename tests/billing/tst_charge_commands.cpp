/*
 * Tests the charge dialog's commands against the Charges fixture, which has three garages of known
 * sizes and SETT defaults. acceptCharge turns a ChargeInput into a stored NACHISL row, computing
 * SUMMA by the chosen method, and registers the purpose in SPR_NV. openCharge and newCharge build
 * the ChargeDialog the user sees. acceptBulkCharge repeats the save over a list of garages; it
 * reports progress to, and checks cancellation with, the Progress object it is given, and it stops
 * at the first failure. With ZK lowered to 1, every saving command is expected to answer with
 * kNoRightsMessage.
 */
#include <QtTest>
#include "billing/charge_commands.h"
#include "core/rights.h"
#include "data/progress.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The charge dialog's commands: the three methods, single and bulk saves.
class TstChargeCommands : public QObject {
    Q_OBJECT

  private slots:
    void amounts_data();
    void amounts();
    void editKeepsSumper();
    void viewingUser();
    void methodDefaults();
    void purposesThatFitTheCharge();
    void bulkChargesEveryGarage();
    void bulkStopsAtTheFailingGarage();
    void bulkStopsWhenCancelled();
};

namespace {

// Garage 1: 6 × 3.5; garage 2: 5.8 × 3.1; garage 3: no length. SPLOS 18, VZNOSM 11, VZNOSP 900.
// The card is open on garage 1 for a cashier.
struct Charges : TestSession {
    Charges() {
        prv().ZK = 2;
        dm().unitOfWork([](UnitOfWork& uow) {
            garage(uow, 1, "1", 1, {}, 6.0, 3.5);
            garage(uow, 2, "2", 2, {}, 5.8, 3.1);
            garage(uow, 3, "3", 3, {}, QVariant(), 3.0);
            // SPLOS 18 is the divisor of the standard-area method. VZNOSM 11 and VZNOSP 900 are
            // the per-metre and standard-area defaults that methodDefaults reads back.
            amend(uow, "SETT", 1, {{"SPLOS", 18.0}, {"VZNOSM", 11.0}, {"VZNOSP", 900.0}});
        });
        session.kodGar = 1;
    }
    // Both helpers read a single scalar back. stored binds the charge code as a parameter and
    // splices the column name into the SQL text.
    int count(const QString& sql) { return dm().scalar(sql).toInt(); }
    QVariant stored(int kod, const char* column) {
        return dm().scalar(QStringLiteral("select %1 from NACHISL where KOD=:KOD").arg(column),
                           {{"KOD", kod}});
    }
};

// A number typed with the locale's separator.
QString typed(const char* plain) {
    // Replacing '.' with the default locale's separator makes the typed amount parse the same way
    // under whatever locale the test runs.
    return QString::fromLatin1(plain).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

ChargeInput charge(ChargeMethod method, const QString& amount, const QString& nazn = {}) {
    ChargeInput in;
    in.method = method;
    in.amount = amount;
    // Every input is due at midnight on 30 June 2024; the due date takes no part in the computed
    // amounts.
    in.srok = QDateTime(QDate(2024, 6, 30), QTime(0, 0));
    in.nazn = nazn;
    return in;
}

}  // namespace

void TstChargeCommands::amounts_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("garage");
    QTest::addColumn<QVariant>("splos");
    QTest::addColumn<QVariant>("summa");  // null: the save fails

    // Method 1 is the fixed sum; m2 and m3 are taken from the enum so each row carries the int
    // that TIP_PL must end up holding.
    const auto m2 = int(ChargeMethod::PerSquareMetre), m3 = int(ChargeMethod::PerStandardArea);
    QTest::newRow("fixed sum") << 1 << typed("1500.5") << 1 << QVariant(18.0) << QVariant(1500.5);
    // The rate per m2 is multiplied by the garage's length and width: 10 × 6 × 3.5 = 210.
    QTest::newRow("rate per m2") << m2 << typed("10") << 1 << QVariant(18.0) << QVariant(210.0);
    // The standard-area rate is scaled by the garage's area over SPLOS: 1200 × 21 / 18 = 1400.
    QTest::newRow("standard area")
        << m3 << typed("1200") << 1 << QVariant(18.0) << QVariant(1400.0);
    // No rounding is applied: the result is compared with the double product 12.3 × 5.8 × 3.1,
    // about 221.15.
    QTest::newRow("unrounded") << m2 << typed("12.3") << 2 << QVariant(18.0)
                               << QVariant(12.3 * 5.8 * 3.1);
    // Garage 3 has no length, so both area methods save a sum of 0 instead of failing.
    QTest::newRow("null length, m2") << m2 << typed("10") << 3 << QVariant(18.0) << QVariant(0.0);
    QTest::newRow("null length, standard")
        << m3 << typed("10") << 3 << QVariant(18.0) << QVariant(0.0);
    // A zero or null SPLOS makes the standard-area save fail rather than divide by it.
    QTest::newRow("SPLOS 0") << m3 << typed("1200") << 1 << QVariant(0.0) << QVariant();
    QTest::newRow("SPLOS null") << m3 << typed("1200") << 1 << QVariant() << QVariant();
    QTest::newRow("empty amount") << 1 << QString() << 1 << QVariant(18.0) << QVariant();
    QTest::newRow("not a number") << 1 << QString("12a") << 1 << QVariant(18.0) << QVariant();
}

void TstChargeCommands::amounts() {
    QFETCH(int, method);
    QFETCH(QString, amount);
    QFETCH(int, garage);
    QFETCH(QVariant, splos);
    QFETCH(QVariant, summa);
    Charges t;
    // SPLOS is rewritten for each row, null included, before the session moves to that row's
    // garage.
    t.dm().unitOfWork([&](UnitOfWork& uow) { amend(uow, "SETT", 1, {{"SPLOS", splos}}); });
    t.session.kodGar = garage;

    const Result<int> saved =
        acceptCharge(t.session, charge(ChargeMethod(method), amount, "Членский взнос 2024"));

    // A failed save leaves neither a charge nor its purpose in SPR_NV, so a purpose is registered
    // only together with a stored charge.
    if (summa.isNull()) {
        QVERIFY(!saved);
        QCOMPARE(saved.outcome.message, QString::fromUtf8(kSaveFailedMessage));
        QCOMPARE(t.count("select count(*) from NACHISL"), 0);
        QCOMPARE(t.count("select count(*) from SPR_NV"), 0);
        return;
    }
    QVERIFY(saved);
    QCOMPARE(t.stored(*saved, "SUMMA").toDouble(), summa.toDouble());
    QCOMPARE(t.stored(*saved, "TIP_PL").toInt(), method);
    QCOMPARE(t.stored(*saved, "KOD_GAR").toInt(), garage);
    // Every new charge saved here starts with SUMPER 0, and its purpose enters SPR_NV exactly
    // once.
    QCOMPARE(t.stored(*saved, "SUMPER").toDouble(), 0.0);
    QCOMPARE(t.stored(*saved, "NAZN").toString(), QString("Членский взнос 2024"));
    QCOMPARE(t.count("select count(*) from SPR_NV where NAZV='Членский взнос 2024'"), 1);
}

void TstChargeCommands::editKeepsSumper() {
    Charges t;
    t.dm().unitOfWork([](UnitOfWork& uow) {
        // Charge 7 is given TIP_PL 3, SUM_PL 900 and SUMPER 50. openCharge must map these back to
        // PerStandardArea with the amount "900".
        fixture::charge(uow, 7, 1, 1000);
        amend(uow, "NACHISL", 7, {{"SUMPER", 50.0}, {"TIP_PL", 3}, {"SUM_PL", 900.0}});
    });
    Result<ChargeDialog> opened = openCharge(t.session, 7);
    QVERIFY(opened);
    QVERIFY(opened->canAccept);
    QCOMPARE(opened->values.method, ChargeMethod::PerStandardArea);
    QCOMPARE(opened->values.amount, QString("900"));

    // Accepting recomputes from the current sizes and SPLOS (6 × 3.5 / 18 of 900).
    const Result<int> saved = acceptCharge(t.session, opened->values);
    QVERIFY2(saved, qPrintable(saved.outcome.message));
    QCOMPARE(t.stored(7, "SUMMA").toDouble(), 1050.0);
    // The existing row is updated in place, so the count stays at 1, and its SUMPER of 50 survives
    // the recompute.
    QCOMPARE(t.stored(7, "SUMPER").toDouble(), 50.0);
    QCOMPARE(t.count("select count(*) from NACHISL"), 1);
}

void TstChargeCommands::viewingUser() {
    Charges t;
    // With ZK at 1 the dialog still opens, but canAccept is false. Both the single save and the
    // bulk save are refused with kNoRightsMessage, and the one existing charge stays alone.
    t.prv().ZK = 1;
    t.dm().unitOfWork([](UnitOfWork& uow) { fixture::charge(uow, 7, 1, 1000); });
    const Result<ChargeDialog> opened = openCharge(t.session, 7);
    QVERIFY(opened);
    QVERIFY(!opened->canAccept);
    const Result<int> saved = acceptCharge(t.session, charge(ChargeMethod::Fixed, "5"));
    QCOMPARE(saved.outcome.message, QString::fromUtf8(kNoRightsMessage));
    NoProgress none;
    const BulkCharge bulk =
        acceptBulkCharge(t.session, charge(ChargeMethod::Fixed, "5"), {1, 2}, none);
    QCOMPARE(bulk.outcome.message, QString::fromUtf8(kNoRightsMessage));
    QCOMPARE(t.count("select count(*) from NACHISL"), 1);
}

void TstChargeCommands::methodDefaults() {
    Charges t;
    // The defaults come back as text taken from SETT: VZNOSM 11 for per square metre, VZNOSP 900
    // for standard area, and empty for the fixed sum.
    QCOMPARE(*chargeMethodDefault(t.session, ChargeMethod::PerSquareMetre), QString("11"));
    QCOMPARE(*chargeMethodDefault(t.session, ChargeMethod::PerStandardArea), QString("900"));
    QCOMPARE(*chargeMethodDefault(t.session, ChargeMethod::Fixed), QString());
    // A null or unknown stored method falls back to Fixed.
    QCOMPARE(chargeMethodOf(QVariant()), ChargeMethod::Fixed);
    QCOMPARE(chargeMethodOf(7), ChargeMethod::Fixed);
    QCOMPARE(bulkChargeCaption(3), QString("Членский взнос (Выбранных гаражей: 3)"));
}

// The purposes directory also holds cash operations' purposes of up to 100 characters; a
// charge's purpose holds 50, so the dialog offers only the names that fit.
void TstChargeCommands::purposesThatFitTheCharge() {
    Charges t;
    // Fifty copies of one letter fit a charge's purpose; tooLong adds a single character.
    const QString fits(50, QChar(u'ж'));
    const QString tooLong = fits + u'!';
    t.dm().unitOfWork([&](UnitOfWork& uow) {
        // Both names are inserted straight into SPR_NV, without going through the charge commands.
        for (const QString& name : {fits, tooLong})
            uow.insertNew(ds::Spr_NV(), {{"NAZV", name}});
    });
    const Result<ChargeDialog> opened = newCharge(t.session);
    QVERIFY(opened);
    QCOMPARE(opened->purposes, QStringList{fits});
}

void TstChargeCommands::bulkChargesEveryGarage() {
    Charges t;
    NoProgress none;
    const BulkCharge bulk =
        acceptBulkCharge(t.session, charge(ChargeMethod::PerSquareMetre, typed("10"), "Взнос 2025"),
                         {1, 2, 3}, none);
    QVERIFY(!bulk.outcome.hasMessage());
    QCOMPARE(bulk.charged, 3);
    QCOMPARE(t.count("select count(*) from NACHISL where NAZN='Взнос 2025' and SUMPER=0"), 3);
    QCOMPARE(t.count("select count(*) from SPR_NV where NAZV='Взнос 2025'"), 1);
    // Garage 1 is charged 10 × 6 × 3.5 = 210.
    QCOMPARE(t.dm().scalar("select SUMMA from NACHISL where KOD_GAR=1").toDouble(), 210.0);
}

void TstChargeCommands::bulkStopsAtTheFailingGarage() {
    Charges t;
    t.dm().unitOfWork([](UnitOfWork& uow) {
        // The check constraint makes the insert for garage 2 fail during the run.
        uow.exec("alter table NACHISL add constraint NO_GARAGE_2 check (KOD_GAR <> 2)");
    });
    NoProgress none;
    const BulkCharge bulk = acceptBulkCharge(
        t.session, charge(ChargeMethod::Fixed, typed("100"), "Взнос 2025"), {1, 2, 3}, none);
    QVERIFY(bulk.outcome.hasMessage());
    // Garage 1 stays charged and garage 3 is never tried. The earlier garage is not rolled back,
    // the run does not go past the failure, and failedGarage names the garage where it stopped.
    QCOMPARE(bulk.charged, 1);
    QCOMPARE(bulk.failedGarage, std::optional<int>(2));
    QCOMPARE(t.count("select count(*) from NACHISL where KOD_GAR=1"), 1);
    QCOMPARE(t.count("select count(*) from NACHISL where KOD_GAR<>1"), 0);
    // The purpose is registered once, alongside garage 1's charge.
    QCOMPARE(t.count("select count(*) from SPR_NV where NAZV='Взнос 2025'"), 1);
}

void TstChargeCommands::bulkStopsWhenCancelled() {
    // Asks to stop once the first garage is done.
    struct StopAfterOne : NoProgress {
        int done = 0;
        void setDone(int d) override { done = d; }
        // cancelled() turns true once setDone has reported one garage, so only the first garage is
        // charged and the stop produces no message.
        bool cancelled() const override { return done >= 1; }
    } stop;
    Charges t;
    const BulkCharge bulk =
        acceptBulkCharge(t.session, charge(ChargeMethod::Fixed, typed("100")), {1, 2, 3}, stop);
    QVERIFY(!bulk.outcome.hasMessage());
    QCOMPARE(bulk.charged, 1);
    QCOMPARE(t.count("select count(*) from NACHISL"), 1);
}

QTEST_GUILESS_MAIN(TstChargeCommands)
#include "tst_charge_commands.moc"
