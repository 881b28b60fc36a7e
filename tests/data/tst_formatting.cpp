/*
 * Checks money and unit text under the Russian locale. Money always has two kopeck digits after a
 * decimal comma, grouped with a narrow no-break space between thousands or left plain. Units keep
 * at most three decimals, with trailing zeros and binary noise cut. Each row starts from a double
 * as sums produce it.
 */
#include <QtTest>
#include "data/formatting.h"

// How money and units read on screen and on paper: the stored double as it comes out of
// sums and products (binary noise included), and the text the office expects.
class TstFormatting : public QObject {
    Q_OBJECT
  private slots:
    // Set once before all tests, because the expected text uses the decimal comma of the default
    // locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void money_data();
    void money();
    void units_data();
    void units();
};

namespace {
// The narrow no-break space between thousands.
QString grouped(const char* text) {
    // Rows write _ where kThousandsSpace goes, which keeps the expected text readable.
    return QString::fromUtf8(text).replace(u'_', kThousandsSpace);
}
}  // namespace

void TstFormatting::money_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("grouped");
    QTest::addColumn<QString>("plain");
    QTest::newRow("zero") << 0.0 << grouped("0,00") << "0,00";
    QTest::newRow("thousands") << 5433.35 << grouped("5_433,35") << "5433,35";
    // -1500.505 gives -1500,51: a half rounds away from zero.
    QTest::newRow("negative half away from zero")
        << -1500.505 << grouped("-1_500,51") << "-1500,51";
    QTest::newRow("float noise") << 11308.6900000024 << grouped("11_308,69") << "11308,69";
    QTest::newRow("a million") << 1e6 << grouped("1_000_000,00") << "1000000,00";
    // A tiny negative from noise rounds to zero and prints without a minus sign.
    QTest::newRow("tiny noise is no minus") << -5.6e-17 << grouped("0,00") << "0,00";
    // 999.996 rounds up to 1000,00, carrying into a new thousands group.
    QTest::newRow("kopecks carry") << 999.996 << grouped("1_000,00") << "1000,00";
}

void TstFormatting::money() {
    QFETCH(double, value);
    QFETCH(QString, grouped);
    QFETCH(QString, plain);
    QCOMPARE(groupedMoneyText(value), grouped);
    QCOMPARE(groupedMoneyText(QVariant(value)), grouped);
    QCOMPARE(plainMoneyText(value), plain);
    // An invalid QVariant gives empty text, not 0,00.
    QVERIFY(groupedMoneyText(QVariant()).isEmpty());
}

void TstFormatting::units_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // 155.52099533437 is rounded to three decimals, giving 155,521.
    QTest::newRow("noise cut") << 155.52099533437 << "155,521";
    QTest::newRow("trailing zeros cut") << 12.5 << "12,5";
    QTest::newRow("whole") << 40.0 << "40";
    QTest::newRow("tiny noise") << 1e-12 << "0";
    // Noise on either side of zero prints as 0, with no sign.
    QTest::newRow("negative tiny noise") << -1e-12 << "0";
    QTest::newRow("negative") << -79.6 << "-79,6";
}

void TstFormatting::units() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(unitsText(value), text);
}

QTEST_GUILESS_MAIN(TstFormatting)
#include "tst_formatting.moc"
