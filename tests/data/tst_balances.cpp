/*
 * Checks the helpers that turn balances, money and dates into text under the Russian locale, and
 * the tone that marks a debt or an overpayment. Several tests build a small database holding the
 * garage under test and, in registerBalances, a second garage filled with rows of every kind. Dues
 * and resource balances from CHV_Dolg and Energ_Dolg must equal the columns of the register
 * statement. computeRegisterTexts then writes those columns as text in units or money mode, and
 * dues stay money in both modes. chargeBalance sums the payments of a single charge and compares
 * them with the charge.
 */
#include <QtTest>
#include "data/balances.h"
#include "data/datasets.h"
#include "data/tdm.h"
#include "register/register_texts.h"
#include "tests/support/rows.h"
#include "tests/support/test_db.h"

using namespace fixture;

// Balances of garages and charges, and the texts the grids show for them.
class TstBalances : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void numberTexts_data();
    void numberTexts();
    void moneyAndDates_data();
    void moneyAndDates();
    void unitsTexts_data();
    void unitsTexts();
    void tones_data();
    void tones();
    void registerBalances_data();
    void registerBalances();
    void registerTextsPerResource();
    void chargeBalances_data();
    void chargeBalances();
};

namespace {

// The garage every database test checks; its rows take codes from 1 up, while the other garage's
// rows start at 900, so the two never share a code.
constexpr int kGar = 1;
constexpr int kOtherGar = 2;  // carries rows of every kind that must not be counted

// The other garage owes dues and units of every resource, and was paid for in all of them.
void addOtherGarage(UnitOfWork& uow) {
    garage(uow, kOtherGar, "2", 2);
    charge(uow, 900, kOtherGar, 999.0);
    duesPayment(uow, 900, kOtherGar, 900, 11.0);
    // Resource kinds 2 to 5 are the four resources that map to ELECTRO, HVODA, GVODA and OTOPL
    // below; each kind gets a reading and a payment under codes 902 to 905.
    for (int tip = 2; tip <= 5; ++tip) {
        reading(uow, 900 + tip, kOtherGar, tip, 7.0 * tip);
        resourcePayment(uow, 900 + tip, kOtherGar, tip, 1.0 * tip, 100.0);
    }
}

}  // namespace

void TstBalances::initTestCase() {
    // The expected texts assume this locale: a comma before the decimals and dates as
    // day.month.year.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

namespace {
// The narrow no-break space between thousands.
QString grouped(const char* text) {
    // Expected texts put an underscore where the separator goes, so "+1_500,00" is compared as +1,
    // separator, 500,00.
    return QString::fromUtf8(text).replace(u'_', kThousandsSpace);
}
}  // namespace

void TstBalances::numberTexts_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("decimal");
    // A plus marks an overpayment and a debt has no sign: -300 reads "300" in both balance texts.
    QTest::addColumn<QString>("units");  // a balance in units
    QTest::addColumn<QString>("money");  // a balance in money
    // The units text is ungrouped and the money text is grouped to two decimals: 1500 gives
    // "+1500" and "+1 500,00".
    QTest::newRow("whole") << 1500.0 << "1500"
                           << "+1500" << grouped("+1_500,00");
    QTest::newRow("fraction") << 12.5 << "12,5"
                              << "+12,5" << grouped("+12,50");
    QTest::newRow("zero") << 0.0 << "0"
                          << "0" << grouped("0,00");
    // -0.0 prints as a plain 0, with no minus in any of the three texts.
    QTest::newRow("negative zero") << -0.0 << "0"
                                   << "0" << grouped("0,00");
    QTest::newRow("debt") << -300.0 << "-300"
                          << "300" << grouped("300,00");
    // 0.1 + 0.2 is 0.30000000000000004 in binary, yet decimalText prints "0,3".
    QTest::newRow("no float noise") << 0.1 + 0.2 << "0,3"
                                    << "+0,3" << grouped("+0,30");
    QTest::newRow("12 digits stay fixed") << 123456789012.0 << "123456789012"
                                          << "+123456789012" << grouped("+123_456_789_012,00");
    // decimalText switches to scientific notation above twelve digits, but the balance texts stay
    // fixed and grouped.
    QTest::newRow("1e15 is scientific")
        << 1e15 << "1E+15"
        << "+1000000000000000" << grouped("+1_000_000_000_000_000,00");
    // Less than the last digit shown is no overpayment and no debt.
    QTest::newRow("0.00001 stays fixed") << 0.00001 << "0,00001"
                                         << "0" << grouped("0,00");
    QTest::newRow("0.00005 stays fixed") << -0.00005 << "-0,00005"
                                         << "0" << grouped("0,00");
    // Below 0.00001 decimalText turns scientific, while the balances round to a settled 0 with no
    // sign.
    QTest::newRow("below 0.00001 is scientific") << 1e-6 << "1E-06"
                                                 << "0" << grouped("0,00");
    QTest::newRow("small debt") << -2.5e-6 << "-2,5E-06"
                                << "0" << grouped("0,00");
    // Binary noise of fractional sums: the number keeps it, the balance is settled.
    QTest::newRow("noise of a settled sum") << 0.3 - (0.1 + 0.2) << "-5,55111512312578E-17"
                                            << "0" << grouped("0,00");
    // decimalText shows the 1e-14 noise, but both balance texts drop it.
    QTest::newRow("noise beside an amount") << 0.7 + 1e-14 << "0,70000000000001"
                                            << "+0,7" << grouped("+0,70");
    // Units round to three decimals and money to two: 155.52099… gives "155,521" and "155,52", and
    // the minus of the debt is dropped.
    QTest::newRow("units to three decimals") << -155.52099533437 << "-155,52099533437"
                                             << "155,521" << grouped("155,52");
}

void TstBalances::numberTexts() {
    QFETCH(double, value);
    QFETCH(QString, decimal);
    QFETCH(QString, units);
    QFETCH(QString, money);
    QCOMPARE(decimalText(value), decimal);
    // The QVariant overload must give the same text as the bare double.
    QCOMPARE(decimalText(QVariant(value)), decimal);
    QCOMPARE(balanceText(value, Measure::Units), units);
    QCOMPARE(balanceText(value, Measure::Money), money);
}

// Money on screen and paper, and its plain form for a box the person edits.
void TstBalances::moneyAndDates_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("plain");
    // A null value gives an empty text, not "0,00".
    QTest::newRow("null") << QVariant() << ""
                          << "";
    QTest::newRow("zero") << QVariant(0.0) << "0,00"
                          << "0,00";
    QTest::newRow("small") << QVariant(5.0) << "5,00"
                           << "5,00";
    QTest::newRow("thousands") << QVariant(5433.35) << grouped("5_433,35") << "5433,35";
    QTest::newRow("millions") << QVariant(1234567.891) << grouped("1_234_567,89") << "1234567,89";
    QTest::newRow("a million") << QVariant(1e6) << grouped("1_000_000,00") << "1000000,00";
    // Unlike balanceText, these keep the minus: -1500.505 rounds half away from zero to -1500,51.
    QTest::newRow("expense, half away from zero")
        << QVariant(-1500.505) << grouped("-1_500,51") << "-1500,51";
    QTest::newRow("float noise") << QVariant(11308.6900000024) << grouped("11_308,69")
                                 << "11308,69";
    // Values that round to zero kopecks lose their minus: -5.6e-17 and -0.001 both read "0,00".
    QTest::newRow("tiny noise is no minus") << QVariant(-5.6e-17) << "0,00"
                                            << "0,00";
    QTest::newRow("below a kopeck") << QVariant(-0.001) << "0,00"
                                    << "0,00";
    // Rounding comes before grouping: 999.996 becomes 1000,00 and only then gains a thousands
    // separator.
    QTest::newRow("kopecks carry") << QVariant(999.996) << grouped("1_000,00") << "1000,00";
    // A QVariant holding an int is formatted the same as a double.
    QTest::newRow("exactly a thousand") << QVariant(1000) << grouped("1_000,00") << "1000,00";
}

void TstBalances::moneyAndDates() {
    QFETCH(QVariant, value);
    QFETCH(QString, money);
    QFETCH(QString, plain);
    QCOMPARE(groupedMoneyText(value), money);
    // plainMoneyText takes a double, so the null row has nothing to pass to it.
    if (!value.isNull())
        QCOMPARE(plainMoneyText(value.toDouble()), plain);
    // dateText writes day.month.year with leading zeros, drops the time of a QDateTime, and gives
    // an empty text for a null QVariant.
    QCOMPARE(dateText(QDate(2026, 3, 7)), QString("07.03.2026"));
    QCOMPARE(dateText(QVariant(QDateTime(QDate(2026, 12, 13), QTime(23, 59)))),
             QString("13.12.2026"));
    QCOMPARE(dateText(QVariant()), QString());
}

// Units of a resource: at most three decimals, trailing zeros cut.
void TstBalances::unitsTexts_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Three decimals at most: 155.52099533437 rounds up to 155,521.
    QTest::newRow("noise cut") << 155.52099533437 << "155,521";
    QTest::newRow("trailing zeros cut") << 12.5 << "12,5";
    QTest::newRow("whole") << 40.0 << "40";
    QTest::newRow("tiny noise") << 1e-12 << "0";
    // Noise on either side of zero reads "0" and never "-0"; unlike balanceText, a real negative
    // keeps its minus.
    QTest::newRow("negative tiny noise") << -1e-12 << "0";
    QTest::newRow("negative") << -79.6 << "-79,6";
}

void TstBalances::unitsTexts() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(unitsText(value), text);
}

void TstBalances::tones_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("tone");
    // The tone is -1 for a debt, 1 for an overpayment, and 0 for a settled or null value.
    QTest::newRow("null") << QVariant() << 0;
    QTest::newRow("settled") << QVariant(0.0) << 0;
    QTest::newRow("debt") << QVariant(-0.01) << -1;
    QTest::newRow("overpayment") << QVariant(0.01) << 1;
    // Noise near 5.6e-17 counts as settled, while -1e-9 is still a debt, so the cutoff lies
    // between the two.
    QTest::newRow("noise of a settled sum") << QVariant(0.3 - (0.1 + 0.2)) << 0;
    QTest::newRow("a billionth still counts") << QVariant(-1e-9) << -1;
}

void TstBalances::tones() {
    QFETCH(QVariant, value);
    QFETCH(int, tone);
    QCOMPARE(balanceTone(value), tone);
}

void TstBalances::registerBalances_data() {
    QTest::addColumn<QList<double>>("charges");
    QTest::addColumn<QList<double>>("duesPaid");
    QTest::addColumn<QList<double>>("unitsCharged");  // electricity readings
    QTest::addColumn<QList<double>>("unitsPaid");
    QTest::addColumn<double>("dues");
    QTest::addColumn<double>("electro");
    QTest::addColumn<QString>("vznosS");
    QTest::addColumn<QString>("unitsText");
    QTest::addColumn<QString>("moneyText");  // at 5.5 a unit
    QTest::newRow("nothing") << QList<double>{} << QList<double>{} << QList<double>{}
                             << QList<double>{} << 0.0 << 0.0 << "0,00"
                             << "0"
                             << "0,00";
    // The dues balance is paid minus charged: 1200 - (1000 + 500) = -300, shown as "300,00".
    QTest::newRow("dues debt") << QList<double>{1000, 500} << QList<double>{1200} << QList<double>{}
                               << QList<double>{} << -300.0 << 0.0 << "300,00"
                               << "0"
                               << "0,00";
    QTest::newRow("dues overpaid")
        << QList<double>{1000, 500} << QList<double>{1000, 600} << QList<double>{}
        << QList<double>{} << 100.0 << 0.0 << "+100,00"
        << "0"
        << "0,00";
    // Electricity: 150 units paid minus 120 + 80 read gives -50, shown as "50" in units and as 50
    // × 5.5 = 275,00 in money.
    QTest::newRow("electricity debt")
        << QList<double>{} << QList<double>{} << QList<double>{120, 80} << QList<double>{150} << 0.0
        << -50.0 << "0,00"
        << "50"
        << "275,00";
    // Five units paid with nothing read gives +5, which is 5 × 5.5 = +27,50 in money.
    QTest::newRow("electricity overpaid") << QList<double>{} << QList<double>{} << QList<double>{}
                                          << QList<double>{5} << 0.0 << 5.0 << "0,00"
                                          << "+5"
                                          << "+27,50";
}

void TstBalances::registerBalances() {
    QFETCH(QList<double>, charges);
    QFETCH(QList<double>, duesPaid);
    QFETCH(QList<double>, unitsCharged);
    QFETCH(QList<double>, unitsPaid);
    QFETCH(double, dues);
    QFETCH(double, electro);
    QFETCH(QString, vznosS);
    QFETCH(QString, unitsText);
    QFETCH(QString, moneyText);
    TestDb db;
    auto tdm = db.connect();
    tdm->unitOfWork([&](UnitOfWork& uow) {
        garage(uow, kGar, "1", 1);
        addOtherGarage(uow);
        // Each row takes the next code, so the charges, payments and readings of garage 1 never
        // repeat one.
        int kod = 1;
        for (double s : charges)
            charge(uow, kod++, kGar, s);
        for (double s : duesPaid)
            duesPayment(uow, kod++, kGar, 1, s);
        for (double n : unitsCharged)
            reading(uow, kod++, kGar, 2, n);
        // The money of a resource payment differs from its units: only units count.
        for (double u : unitsPaid)
            resourcePayment(uow, kod++, kGar, 2, u, u * 5.5 + 1);
    });

    // The other garage's charges, payments and readings must not leak into these sums.
    QCOMPARE(CHV_Dolg(*tdm, kGar), dues);
    QCOMPARE(Energ_Dolg(*tdm, kGar, 2), electro);

    // The register statement computes the same balances for every garage and resource.
    RowSet reg = tdm->open(ds::Gar());
    QCOMPARE(reg.rowCount(), 2);
    // Both garages are checked, so the statement must also agree for a garage with every resource
    // filled.
    for (int gar : {kGar, kOtherGar}) {
        const int row = reg.findRow("KOD", gar);
        QVERIFY(row >= 0);
        QCOMPARE(reg.value(row, "VZNOS").toDouble(), CHV_Dolg(*tdm, gar));
        // Resource kind tip maps to columns[tip - 2], in the order of the kinds.
        const char* const columns[] = {"ELECTRO", "HVODA", "GVODA", "OTOPL"};
        for (int tip = 2; tip <= 5; ++tip)
            QCOMPARE(reg.value(row, columns[tip - 2]).toDouble(), Energ_Dolg(*tdm, gar, tip));
    }

    PriceCache prices;
    // Prices are indexed by resource kind minus 2, in the same order as the columns.
    prices.unit[0] = 5.5;  // electricity
    RowSet units = reg;
    computeRegisterTexts(units, SpotUnits, prices);
    int row = units.findRow("KOD", kGar);
    QCOMPARE(units.value(row, "VznosS").toString(), vznosS);
    QCOMPARE(units.value(row, "ElectroS").toString(), unitsText);
    // Garage 1 has no water or heating rows, so those texts read "0".
    for (const char* other : {"HvodaS", "GvodaS", "OtoplS"})
        QCOMPARE(units.value(row, other).toString(), QStringLiteral("0"));

    RowSet money = reg;
    // SpotCurrency multiplies each resource balance by its price; only electricity has rows here.
    computeRegisterTexts(money, SpotCurrency, prices);
    row = money.findRow("KOD", kGar);
    QCOMPARE(money.value(row, "VznosS").toString(), vznosS);  // dues are money in both modes
    QCOMPARE(money.value(row, "ElectroS").toString(), moneyText);
}

void TstBalances::registerTextsPerResource() {
    // The rows are built by hand, with no database, to test computeRegisterTexts on its own.
    RowSet rows;
    for (const char* c : {"KOD", "VZNOS", "ELECTRO", "HVODA", "GVODA", "OTOPL"})
        rows.addColumn(c, QMetaType::fromType<double>());
    // Garage 10 in money: -2 × 5.5 reads "11,00", -3 × 2 reads "6,00", 4 × 0.25 reads "+1,00", and
    // -5 × 0 reads "0,00".
    rows.appendRow({10.0, -100.0, -2.0, -3.0, 4.0, -5.0});
    rows.appendRow({20.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    rows.appendRow({30.0, 50.0, 1.0, 1.0, 1.0, 1.0});
    // The list is sorted descending when the texts are computed: NN still follows fetch order.
    QVERIFY(rows.setIndex("KOD__IdxD"));
    PriceCache prices;
    // Electricity, cold water, hot water; a zero price makes every money value of heating 0.
    prices.unit = {5.5, 2, 0.25, 0};

    // units gets its texts in units mode, and rows itself is then filled in money mode.
    RowSet units = rows;
    computeRegisterTexts(units, SpotUnits, prices);
    computeRegisterTexts(rows, SpotCurrency, prices);
    const QStringList texts{"NN", "VznosS", "ElectroS", "HvodaS", "GvodaS", "OtoplS"};
    auto line = [&](const RowSet& set, int kod) {
        const int row = set.findRow("KOD", double(kod));
        QStringList out;
        for (const QString& c : texts)
            out << set.value(row, c).toString();
        return out.join(u'|');
    };
    // Dues are money in both modes; resources units or money as the mode says.
    QCOMPARE(line(units, 10), QStringLiteral("1|100,00|2|3|+4|5"));
    QCOMPARE(line(units, 20), QStringLiteral("2|0,00|0|0|0|0"));
    QCOMPARE(line(units, 30), QStringLiteral("3|+50,00|+1|+1|+1|+1"));
    QCOMPARE(line(rows, 10), QStringLiteral("1|100,00|11,00|6,00|+1,00|0,00"));
    // Garage 30 overpays one unit of each: +5,50, +2,00 and +0,25, while heating at price 0 reads
    // an unsigned "0,00".
    QCOMPARE(line(rows, 30), QStringLiteral("3|+50,00|+5,50|+2,00|+0,25|0,00"));
}

void TstBalances::chargeBalances_data() {
    QTest::addColumn<double>("summa");
    QTest::addColumn<QList<double>>("paid");
    QTest::addColumn<double>("sumPlat");
    QTest::addColumn<double>("zadolz");
    QTest::addColumn<QString>("text");
    // zadolz is sumPlat minus summa: 1000 - 700 = +300, shown with a plus like any money balance.
    QTest::newRow("overpaid") << 700.0 << QList<double>{1000} << 1000.0 << 300.0 << "+300,00";
    // 200 + 100 = 300 paid, and 300 - 700 = -400 is shown unsigned as "400,00".
    QTest::newRow("part paid") << 700.0 << QList<double>{200, 100} << 300.0 << -400.0 << "400,00";
    QTest::newRow("settled") << 700.0 << QList<double>{700} << 700.0 << 0.0 << "0,00";
    QTest::newRow("unpaid") << 700.0 << QList<double>{} << 0.0 << -700.0 << "700,00";
    // A payment of -50 adds nothing, so sumPlat stays 0 rather than becoming -50.
    QTest::newRow("negative payments count as 0")
        << 700.0 << QList<double>{-50} << 0.0 << -700.0 << "700,00";
}

void TstBalances::chargeBalances() {
    QFETCH(double, summa);
    QFETCH(QList<double>, paid);
    QFETCH(double, sumPlat);
    QFETCH(double, zadolz);
    QFETCH(QString, text);
    TestDb db;
    auto tdm = db.connect();
    constexpr int kNach = 5;
    tdm->unitOfWork([&](UnitOfWork& uow) {
        charge(uow, kNach, kGar, summa);
        // Charge 6 and its 33.0 payment sit beside charge 5, and their money must not count toward
        // it.
        charge(uow, 6, kGar, 1.0);
        int kod = 1;
        for (double s : paid)
            duesPayment(uow, kod++, kGar, kNach, s);
        // Not this charge's payments: another charge, and a resource payment that names it.
        duesPayment(uow, 100, kGar, 6, 33.0);
        resourcePayment(uow, 101, kGar, 2, 4.0, 44.0);
        // KOD_NACH points the resource payment at charge 5, yet it must still be left out.
        amend(uow, "PLATEZ", 101, {{"KOD_NACH", kNach}});
    });
    // The charge sum is passed in alongside the charge code.
    const ChargeBalance b = chargeBalance(*tdm, kNach, summa);
    QCOMPARE(b.sumPlat, sumPlat);
    QCOMPARE(b.zadolz, zadolz);
    QCOMPARE(b.zadolzS, text);
}

QTEST_GUILESS_MAIN(TstBalances)
#include "tst_balances.moc"
