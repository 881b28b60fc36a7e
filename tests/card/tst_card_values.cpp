#include <QtTest>
#include "card/num_to_int.h"
#include "card/typed_values.h"

// What the card's typed boxes store: the garage number's sort key, digit-only boxes and
// amounts with the locale's decimal separator.
class TstCardValues : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void numToInt_data();
    void numToInt();
    void typedInteger_data();
    void typedInteger();
    void typedAmount_data();
    void typedAmount();
};

void TstCardValues::numToInt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("digits") << "12" << true << 12;
    QTest::newRow("letter after") << "12А" << true << 12;
    QTest::newRow("digits apart") << "А-5/2" << true << 52;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("largest integer") << "2147483647" << true << 2147483647;
    QTest::newRow("no digit") << "Б" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("beyond integer") << "9999999999" << false << 0;
    QTest::newRow("one past largest") << "2147483648" << false << 0;
    QTest::newRow("non-ASCII digits") << "١٢" << false << 0;
}

void TstCardValues::numToInt() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    const std::optional<int> n = NumToInt(text);
    QCOMPARE(n.has_value(), ok);
    if (ok)
        QCOMPARE(*n, value);
}

void TstCardValues::typedInteger_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("digits") << "1234" << true << 1234;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("pasted letters") << "12a" << false << 0;
    QTest::newRow("sign") << "-5" << false << 0;
    QTest::newRow("blank around") << " 5" << false << 0;
    QTest::newRow("beyond integer") << "99999999999" << false << 0;
}

void TstCardValues::typedInteger() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    const std::optional<int> n = ::typedInteger(text);
    QCOMPARE(n.has_value(), ok);
    if (ok)
        QCOMPARE(*n, value);
}

void TstCardValues::typedAmount_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("empty is zero") << "" << true << 0.0;
    QTest::newRow("blank is zero") << "  " << true << 0.0;
    QTest::newRow("whole") << "6" << true << 6.0;
    QTest::newRow("comma under Russian") << "3,5" << true << 3.5;
    QTest::newRow("pasted letters") << "abc" << false << 0.0;
    QTest::newRow("lone separator") << "," << false << 0.0;
}

void TstCardValues::typedAmount() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const std::optional<double> v = ::typedAmount(text);
    QCOMPARE(v.has_value(), ok);
    if (ok)
        QCOMPARE(*v, value);
}

QTEST_GUILESS_MAIN(TstCardValues)
#include "tst_card_values.moc"
