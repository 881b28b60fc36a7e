/*
 * Checks the two texts the cash journal computes for each row. journalPurposeText depends only on
 * its arguments: the operation type, the charge purpose, the garage number, the units and the
 * operation's own text. journalPayerText reads a garage's owners from a fresh TestDb, so each
 * payer case seeds its owner list there first.
 */
#include <QtTest>
#include "cash/cash_texts.h"
#include "data/tdm.h"
#include "tests/support/rows.h"
#include "tests/support/test_db.h"

// The cash journal's calculated texts: what a row was for, and who paid.
class TstCashTexts : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void journalPurpose_data();
    void journalPurpose();
    void journalPayer_data();
    void journalPayer();
};

namespace {
constexpr int kGar = 1;
constexpr int kOtherGar = 2;

struct Owner {
    const char* fio;
    QVariant otv;
    int since;  // year of acquisition
};
}  // namespace

// Registers Owner with Qt's metatype system, which QList<Owner> needs as a test data column.
Q_DECLARE_METATYPE(Owner)

void TstCashTexts::journalPurpose_data() {
    QTest::addColumn<int>("tipoper");
    QTest::addColumn<QVariant>("sumEd");
    QTest::addColumn<QString>("expected");
    // Dues ignore the units and take the charge purpose.
    QTest::newRow("dues") << 1 << QVariant() << "Взнос 2024 / Гараж №12А";
    QTest::newRow("electricity") << 2 << QVariant(150.5)
                                 << "Оплата 150,5 ед. электроэнергии / Гараж №12А";
    QTest::newRow("cold water") << 3 << QVariant(7.0) << "Оплата 7 ед. холодной воды / Гараж №12А";
    QTest::newRow("hot water") << 4 << QVariant(2.25)
                               << "Оплата 2,25 ед. горячей воды / Гараж №12А";
    QTest::newRow("heating") << 5 << QVariant(1.0) << "Оплата 1 ед. отопления / Гараж №12А";
    // Null units leave nothing between the two spaces.
    QTest::newRow("no units") << 2 << QVariant() << "Оплата  ед. электроэнергии / Гараж №12А";
    // Rounded to three decimals with trailing zeros dropped, as 7.0 gives "7" and 150.5 gives
    // "150,5".
    QTest::newRow("units to three decimals")
        << 2 << QVariant(155.52099533437) << "Оплата 155,521 ед. электроэнергии / Гараж №12А";
    // Type 6 gives the operation's own text, with no garage.
    QTest::newRow("cash operation") << 6 << QVariant(3.0) << "Канцтовары";
}

void TstCashTexts::journalPurpose() {
    QFETCH(int, tipoper);
    QFETCH(QVariant, sumEd);
    QFETCH(QString, expected);
    QCOMPARE(journalPurposeText(tipoper, QStringLiteral("Взнос 2024"), QStringLiteral("12А"), sumEd,
                                QStringLiteral("Канцтовары")),
             expected);
}

void TstCashTexts::journalPayer_data() {
    QTest::addColumn<QList<Owner>>("owners");
    QTest::addColumn<int>("tipoper");
    QTest::addColumn<QVariant>("ktoopl");
    QTest::addColumn<QString>("expected");
    // Борисов is responsible though he has owned longest; a null otv counts as not responsible.
    const QList<Owner> withResponsible{
        {"Анисимов", 0, 2020}, {"Борисов", 1, 2010}, {"Власов", QVariant(), 2022}};
    const QList<Owner> noneResponsible{
        {"Анисимов", 0, 2020}, {"Власов", QVariant(), 2022}, {"Борисов", 0, 2010}};
    QTest::newRow("responsible owner") << withResponsible << 1 << QVariant() << "Борисов";
    // Resource payments pick the payer by the same owner rule as dues.
    QTest::newRow("resource payment") << withResponsible << 4 << QVariant() << "Борисов";
    // With nobody responsible, the latest acquisition (2022) wins, though Власов does not hold the
    // highest key.
    QTest::newRow("newest owner") << noneResponsible << 1 << QVariant() << "Власов";
    QTest::newRow("no owners") << QList<Owner>{} << 2 << QVariant() << "";
    QTest::newRow("cash operation") << withResponsible << 6 << QVariant("Кассир Д.") << "Кассир Д.";
    QTest::newRow("cash operation, null payer") << withResponsible << 6 << QVariant() << "";
    // An empty payer text gives the same result as a null one.
    QTest::newRow("cash operation, empty payer") << withResponsible << 6 << QVariant("") << "";
}

void TstCashTexts::journalPayer() {
    QFETCH(QList<Owner>, owners);
    QFETCH(int, tipoper);
    QFETCH(QVariant, ktoopl);
    QFETCH(QString, expected);
    TestDb db;
    auto tdm = db.connect();
    tdm->unitOfWork([&](UnitOfWork& uow) {
        int kod = 1;
        for (const Owner& o : owners)
            fixture::ownerSince(uow, kod++, kGar, QString::fromUtf8(o.fio), o.otv,
                                QDateTime(QDate(o.since, 1, 1), QTime(0, 0)));
        // The responsible owner of another garage is nobody's payer here.
        fixture::owner(uow, 100, kOtherGar, "Чужой", 1);
    });
    QCOMPARE(journalPayerText(*tdm, tipoper, kGar, ktoopl), expected);
}

QTEST_GUILESS_MAIN(TstCashTexts)
#include "tst_cash_texts.moc"
