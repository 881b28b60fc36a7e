#include <QtTest>
#include "data/balances.h"
#include "data/datasets.h"
#include "data/tdm.h"
#include "tests/support/test_db.h"

// Balances of garages and charges, and the texts the grids show for them.
class TstBalances : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void numberTexts_data();
    void numberTexts();
    void tones_data();
    void tones();
    void registerBalances_data();
    void registerBalances();
    void registerTextsPerResource();
    void chargeBalances_data();
    void chargeBalances();
    void journalPurpose_data();
    void journalPurpose();
    void journalPayer_data();
    void journalPayer();
    void ownerAndPassTexts();
};

namespace {

constexpr int kGar = 1;
constexpr int kOtherGar = 2;  // carries rows of every kind that must not be counted

QVariantMap payment(int kod, int kodGar, int tipoper, double summa, const QVariant& sumEd,
                    int kodNach = 0) {
    return {{"KOD", kod},
            {"KOD_GAR", kodGar},
            {"KOD_NACH", kodNach},
            {"TIPOPER", tipoper},
            {"SUMMA", summa},
            {"SUM_ED", sumEd},
            {"DATPL", QDateTime(QDate(2024, 3, 1), QTime(10, 0))}};
}

QVariantMap meterReading(int kod, int kodGar, int tipres, double nach) {
    return {{"KOD", kod}, {"KOD_GAR", kodGar}, {"TIPRES", tipres}, {"NACH", nach}};
}

void addGarage(UnitOfWork& uow, int kod, const QString& numgar) {
    uow.insert(ds::Gar(), {{"KOD", kod}, {"NUMGAR", numgar}, {"NUMGARN", numgar.toInt()}});
}

// The other garage owes dues and units of every resource, and was paid for in all of them.
void addOtherGarage(UnitOfWork& uow) {
    addGarage(uow, kOtherGar, "2");
    uow.insert(ds::Nachis(), {{"KOD", 900}, {"KOD_GAR", kOtherGar}, {"SUMMA", 999.0}});
    uow.insert(ds::Platez(), payment(900, kOtherGar, 1, 11.0, QVariant(), 900));
    for (int tip = 2; tip <= 5; ++tip) {
        uow.insert(ds::NachRes(tip), meterReading(900 + tip, kOtherGar, tip, 7.0 * tip));
        uow.insert(ds::Platez(), payment(900 + tip, kOtherGar, tip, 100.0, 1.0 * tip));
    }
}

}  // namespace

void TstBalances::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TstBalances::numberTexts_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("balance");
    QTest::newRow("whole") << 1500.0 << "1500"
                           << "+1500";
    QTest::newRow("fraction") << 12.5 << "12,5"
                              << "+12,5";
    QTest::newRow("zero") << 0.0 << "0"
                          << "0";
    QTest::newRow("negative zero") << -0.0 << "0"
                                   << "0";
    QTest::newRow("debt") << -300.0 << "-300"
                          << "300";
    QTest::newRow("no float noise") << 0.1 + 0.2 << "0,3"
                                    << "+0,3";
    QTest::newRow("12 digits stay fixed") << 123456789012.0 << "123456789012"
                                          << "+123456789012";
    QTest::newRow("1e15 is scientific") << 1e15 << "1E+15"
                                        << "+1E+15";
    QTest::newRow("0.00001 stays fixed") << 0.00001 << "0,00001"
                                         << "+0,00001";
    QTest::newRow("0.00005 stays fixed") << -0.00005 << "-0,00005"
                                         << "0,00005";
    QTest::newRow("below 0.00001 is scientific") << 1e-6 << "1E-06"
                                                 << "+1E-06";
    QTest::newRow("small debt") << -2.5e-6 << "-2,5E-06"
                                << "2,5E-06";
    // Binary noise of fractional sums: the number keeps it, the balance is settled.
    QTest::newRow("noise of a settled sum") << 0.3 - (0.1 + 0.2) << "-5,55111512312578E-17"
                                            << "0";
    QTest::newRow("noise beside an amount") << 0.7 + 1e-14 << "0,70000000000001"
                                            << "+0,7";
}

void TstBalances::numberTexts() {
    QFETCH(double, value);
    QFETCH(QString, decimal);
    QFETCH(QString, balance);
    QCOMPARE(decimalText(value), decimal);
    QCOMPARE(decimalText(QVariant(value)), decimal);
    QCOMPARE(balanceText(value), balance);
}

void TstBalances::tones_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("tone");
    QTest::newRow("null") << QVariant() << 0;
    QTest::newRow("settled") << QVariant(0.0) << 0;
    QTest::newRow("debt") << QVariant(-0.01) << -1;
    QTest::newRow("overpayment") << QVariant(0.01) << 1;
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
                             << QList<double>{} << 0.0 << 0.0 << "0"
                             << "0"
                             << "0";
    QTest::newRow("dues debt") << QList<double>{1000, 500} << QList<double>{1200} << QList<double>{}
                               << QList<double>{} << -300.0 << 0.0 << "300"
                               << "0"
                               << "0";
    QTest::newRow("dues overpaid") << QList<double>{1000, 500} << QList<double>{1000, 600}
                                   << QList<double>{} << QList<double>{} << 100.0 << 0.0 << "+100"
                                   << "0"
                                   << "0";
    QTest::newRow("electricity debt")
        << QList<double>{} << QList<double>{} << QList<double>{120, 80} << QList<double>{150} << 0.0
        << -50.0 << "0"
        << "50"
        << "275";
    QTest::newRow("electricity overpaid") << QList<double>{} << QList<double>{} << QList<double>{}
                                          << QList<double>{5} << 0.0 << 5.0 << "0"
                                          << "+5"
                                          << "+27,5";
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
        addGarage(uow, kGar, "1");
        addOtherGarage(uow);
        int kod = 1;
        for (double s : charges)
            uow.insert(ds::Nachis(), {{"KOD", kod++}, {"KOD_GAR", kGar}, {"SUMMA", s}});
        for (double s : duesPaid)
            uow.insert(ds::Platez(), payment(kod++, kGar, 1, s, QVariant(), 1));
        for (double n : unitsCharged)
            uow.insert(ds::NachRes(2), meterReading(kod++, kGar, 2, n));
        // The money of a resource payment differs from its units: only units count.
        for (double u : unitsPaid)
            uow.insert(ds::Platez(), payment(kod++, kGar, 2, u * 5.5 + 1, u));
    });

    QCOMPARE(CHV_Dolg(*tdm, kGar), dues);
    QCOMPARE(Energ_Dolg(*tdm, kGar, 2), electro);

    // The register statement computes the same balances for every garage and resource.
    RowSet reg = tdm->open(ds::Gar());
    QCOMPARE(reg.rowCount(), 2);
    for (int gar : {kGar, kOtherGar}) {
        const int row = reg.findRow("KOD", gar);
        QVERIFY(row >= 0);
        QCOMPARE(reg.value(row, "VZNOS").toDouble(), CHV_Dolg(*tdm, gar));
        const char* const columns[] = {"ELECTRO", "HVODA", "GVODA", "OTOPL"};
        for (int tip = 2; tip <= 5; ++tip)
            QCOMPARE(reg.value(row, columns[tip - 2]).toDouble(), Energ_Dolg(*tdm, gar, tip));
    }

    PriceCache prices;
    prices.EE = 5.5;
    RowSet units = reg;
    computeRegisterTexts(units, SpotUnits, prices);
    int row = units.findRow("KOD", kGar);
    QCOMPARE(units.value(row, "VznosS").toString(), vznosS);
    QCOMPARE(units.value(row, "ElectroS").toString(), unitsText);
    for (const char* other : {"HvodaS", "GvodaS", "OtoplS"})
        QCOMPARE(units.value(row, other).toString(), QStringLiteral("0"));

    RowSet money = reg;
    computeRegisterTexts(money, SpotCurrency, prices);
    row = money.findRow("KOD", kGar);
    QCOMPARE(money.value(row, "VznosS").toString(), vznosS);  // dues are money in both modes
    QCOMPARE(money.value(row, "ElectroS").toString(), moneyText);
}

void TstBalances::registerTextsPerResource() {
    RowSet rows;
    for (const char* c : {"KOD", "VZNOS", "ELECTRO", "HVODA", "GVODA", "OTOPL"})
        rows.addColumn(c, QMetaType::fromType<double>());
    rows.appendRow({10.0, -100.0, -2.0, -3.0, 4.0, -5.0});
    rows.appendRow({20.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    rows.appendRow({30.0, 50.0, 1.0, 1.0, 1.0, 1.0});
    // The list is sorted descending when the texts are computed: NN still follows fetch order.
    QVERIFY(rows.setIndex("KOD__IdxD"));
    PriceCache prices;
    prices.EE = 5.5;
    prices.HV = 2;
    prices.GV = 0.25;
    prices.OT = 0;  // a zero price makes every money value of heating 0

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
    QCOMPARE(line(units, 10), QStringLiteral("1|100|2|3|+4|5"));
    QCOMPARE(line(units, 20), QStringLiteral("2|0|0|0|0|0"));
    QCOMPARE(line(units, 30), QStringLiteral("3|+50|+1|+1|+1|+1"));
    QCOMPARE(line(rows, 10), QStringLiteral("1|100|11|6|+1|0"));
    QCOMPARE(line(rows, 30), QStringLiteral("3|+50|+5,5|+2|+0,25|0"));
}

void TstBalances::chargeBalances_data() {
    QTest::addColumn<double>("summa");
    QTest::addColumn<QList<double>>("paid");
    QTest::addColumn<double>("sumPlat");
    QTest::addColumn<double>("zadolz");
    QTest::addColumn<QString>("text");
    QTest::newRow("overpaid") << 700.0 << QList<double>{1000} << 1000.0 << 300.0 << "+300";
    QTest::newRow("part paid") << 700.0 << QList<double>{200, 100} << 300.0 << -400.0 << "400";
    QTest::newRow("settled") << 700.0 << QList<double>{700} << 700.0 << 0.0 << "0";
    QTest::newRow("unpaid") << 700.0 << QList<double>{} << 0.0 << -700.0 << "700";
    QTest::newRow("negative payments count as 0")
        << 700.0 << QList<double>{-50} << 0.0 << -700.0 << "700";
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
        uow.insert(ds::Nachis(), {{"KOD", kNach}, {"KOD_GAR", kGar}, {"SUMMA", summa}});
        uow.insert(ds::Nachis(), {{"KOD", 6}, {"KOD_GAR", kGar}, {"SUMMA", 1.0}});
        int kod = 1;
        for (double s : paid)
            uow.insert(ds::Platez(), payment(kod++, kGar, 1, s, QVariant(), kNach));
        // Not this charge's payments: another charge, and a resource payment.
        uow.insert(ds::Platez(), payment(100, kGar, 1, 33.0, QVariant(), 6));
        uow.insert(ds::Platez(), payment(101, kGar, 2, 44.0, 4.0, kNach));
    });
    const ChargeBalance b = chargeBalance(*tdm, kNach, summa);
    QCOMPARE(b.sumPlat, sumPlat);
    QCOMPARE(b.zadolz, zadolz);
    QCOMPARE(b.zadolzS, text);
}

void TstBalances::journalPurpose_data() {
    QTest::addColumn<int>("tipoper");
    QTest::addColumn<QVariant>("sumEd");
    QTest::addColumn<QString>("expected");
    QTest::newRow("dues") << 1 << QVariant() << "Взнос 2024 / Гараж №12А";
    QTest::newRow("electricity") << 2 << QVariant(150.5)
                                 << "Оплата 150,5 ед. электроэнергии / Гараж №12А";
    QTest::newRow("cold water") << 3 << QVariant(7.0) << "Оплата 7 ед. холодной воды / Гараж №12А";
    QTest::newRow("hot water") << 4 << QVariant(2.25)
                               << "Оплата 2,25 ед. горячей воды / Гараж №12А";
    QTest::newRow("heating") << 5 << QVariant(1.0) << "Оплата 1 ед. отопления / Гараж №12А";
    QTest::newRow("no units") << 2 << QVariant() << "Оплата  ед. электроэнергии / Гараж №12А";
    QTest::newRow("cash operation") << 6 << QVariant(3.0) << "Канцтовары";
}

void TstBalances::journalPurpose() {
    QFETCH(int, tipoper);
    QFETCH(QVariant, sumEd);
    QFETCH(QString, expected);
    QCOMPARE(journalPurposeText(tipoper, QStringLiteral("Взнос 2024"), QStringLiteral("12А"), sumEd,
                                QStringLiteral("Канцтовары")),
             expected);
}

void TstBalances::journalPayer_data() {
    QTest::addColumn<QList<QVariantMap>>("owners");  // FIO, OTV, DATPR
    QTest::addColumn<int>("tipoper");
    QTest::addColumn<QVariant>("ktoopl");
    QTest::addColumn<QString>("expected");
    auto owner = [](const char* fio, const QVariant& otv, int year) {
        return QVariantMap{{"FIO", QString::fromUtf8(fio)},
                           {"OTV", otv},
                           {"DATPR", QDateTime(QDate(year, 1, 1), QTime(0, 0))}};
    };
    const QList<QVariantMap> withResponsible{owner("Анисимов", 0, 2020), owner("Борисов", 1, 2010),
                                             owner("Власов", QVariant(), 2022)};
    const QList<QVariantMap> noneResponsible{
        owner("Анисимов", 0, 2020), owner("Власов", QVariant(), 2022), owner("Борисов", 0, 2010)};
    QTest::newRow("responsible owner") << withResponsible << 1 << QVariant() << "Борисов";
    QTest::newRow("resource payment") << withResponsible << 4 << QVariant() << "Борисов";
    QTest::newRow("newest owner") << noneResponsible << 1 << QVariant() << "Власов";
    QTest::newRow("no owners") << QList<QVariantMap>{} << 2 << QVariant() << "";
    QTest::newRow("cash operation") << withResponsible << 6 << QVariant("Кассир Д.") << "Кассир Д.";
    QTest::newRow("cash operation, null payer") << withResponsible << 6 << QVariant() << "";
    QTest::newRow("cash operation, empty payer") << withResponsible << 6 << QVariant("") << "";
}

void TstBalances::journalPayer() {
    QFETCH(QList<QVariantMap>, owners);
    QFETCH(int, tipoper);
    QFETCH(QVariant, ktoopl);
    QFETCH(QString, expected);
    TestDb db;
    auto tdm = db.connect();
    tdm->unitOfWork([&](UnitOfWork& uow) {
        int kod = 1;
        for (QVariantMap o : owners) {
            o.insert("KOD", kod++);
            o.insert("KOD_GAR", kGar);
            uow.insert(ds::VldTab(), o);
        }
        // The responsible owner of another garage is nobody's payer here.
        uow.insert(ds::VldTab(),
                   {{"KOD", 100}, {"KOD_GAR", kOtherGar}, {"FIO", "Чужой"}, {"OTV", 1}});
    });
    QCOMPARE(journalPayerText(*tdm, tipoper, kGar, ktoopl), expected);
}

void TstBalances::ownerAndPassTexts() {
    QCOMPARE(ownerShareText(1, 2), QStringLiteral("1/2"));
    QCOMPARE(ownerShareText(QVariant(), QVariant()), QStringLiteral("/"));
    QCOMPARE(ownerOtvText(1), QStringLiteral("Отв-й"));
    QCOMPARE(ownerOtvText(0), QString());
    QCOMPARE(ownerOtvText(QVariant()), QString());
    QCOMPARE(passNumberText(1234), QStringLiteral("Пропуск №1234"));
    QCOMPARE(decimalText(QVariant()), QString());
}

QTEST_GUILESS_MAIN(TstBalances)
#include "tst_balances.moc"
