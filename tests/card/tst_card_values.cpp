/*
 * Checks three parsers of typed text, each returning an empty optional on refusal. NumToInt
 * gathers the ASCII digits of a garage number into an int sort key. typedInteger accepts a text
 * only if it is digits alone. typedAmount reads a decimal amount with the default locale's
 * separator and treats empty or blank text as zero. Each data row pairs an input with whether it
 * is accepted and its value, and initTestCase sets the Russian locale so the comma is the
 * separator.
 */
#include <QtTest>
#include "card/num_to_int.h"
#include "data/typed_values.h"

// What the card's typed boxes store: the garage number's sort key (NumToInt), digit-only
// boxes and amounts with the locale's decimal separator.
class TstCardValues : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void integers_data();
    void integers();
    void typedAmount_data();
    void typedAmount();
};

void TstCardValues::integers_data() {
    QTest::addColumn<bool>("digitBox");  // typedInteger; NumToInt otherwise
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("number: digits") << false << "12" << true << 12;
    QTest::newRow("number: letter after") << false << "12А" << true << 12;
    // NumToInt skips letters and punctuation and joins the digits wherever they stand: А-5/2
    // yields 5 and 2, read as 52.
    QTest::newRow("number: digits apart") << false << "А-5/2" << true << 52;
    QTest::newRow("number: leading zeros") << false << "007" << true << 7;
    // The largest int is accepted and one past it is refused, so overflow gives no value rather
    // than a wrapped one.
    QTest::newRow("number: largest integer") << false << "2147483647" << true << 2147483647;
    QTest::newRow("number: no digit") << false << "Б" << false << 0;
    QTest::newRow("number: empty") << false << "" << false << 0;
    QTest::newRow("number: beyond integer") << false << "9999999999" << false << 0;
    QTest::newRow("number: one past largest") << false << "2147483648" << false << 0;
    // Digits from other scripts are not counted, so a text of only such digits has none.
    QTest::newRow("number: non-ASCII digits") << false << "١٢" << false << 0;
    QTest::newRow("box: digits") << true << "1234" << true << 1234;
    QTest::newRow("box: empty") << true << "" << false << 0;
    QTest::newRow("box: pasted letters") << true << "12a" << false << 0;
    // The digit box refuses any character but a digit, including a minus sign or a space.
    QTest::newRow("box: sign") << true << "-5" << false << 0;
    QTest::newRow("box: blank around") << true << " 5" << false << 0;
    // Eleven digits overflow int and are refused in the box, just as with NumToInt.
    QTest::newRow("box: beyond integer") << true << "99999999999" << false << 0;
}

void TstCardValues::integers() {
    QFETCH(bool, digitBox);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    const std::optional<int> n = digitBox ? typedInteger(text) : NumToInt(text);
    QCOMPARE(n.has_value(), ok);
    // The value is compared only when parsing succeeded; an empty optional has none to check.
    if (ok)
        QCOMPARE(*n, value);
}

void TstCardValues::typedAmount_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    // Empty and blank text become 0 rather than a refusal, so an untouched amount box still saves.
    QTest::newRow("empty is zero") << "" << true << 0.0;
    QTest::newRow("blank is zero") << "  " << true << 0.0;
    QTest::newRow("whole") << "6" << true << 6.0;
    QTest::newRow("comma under Russian") << "3,5" << true << 3.5;
    QTest::newRow("pasted letters") << "abc" << false << 0.0;
    // A separator with no digit around it is refused.
    QTest::newRow("lone separator") << "," << false << 0.0;
}

void TstCardValues::typedAmount() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // The global-scope qualifier picks the free function, which the slot of the same name would
    // otherwise hide inside this member.
    const std::optional<double> v = ::typedAmount(text);
    QCOMPARE(v.has_value(), ok);
    if (ok)
        QCOMPARE(*v, value);
}

QTEST_GUILESS_MAIN(TstCardValues)
#include "tst_card_values.moc"
