/*
 * Checks the amount-in-words and figure formatters for cash documents against worked
 * rubles-and-kopecks cases. SumNumToFull spells the rubles in words with Russian number agreement
 * and keeps the kopecks as two digits, and sayableInWords must be true exactly when those words
 * are non-empty. plainMoneyText and rublesKopecksText give the figures, which have no upper limit.
 * The Russian locale is made the default before any case runs.
 */
#include <QtTest>
#include <limits>
#include "documents/money_texts.h"
#include "documents/sum_in_words.h"

// The amount in words on cash documents, and the figures printed beside it.
class TstSumInWords : public QObject {
    Q_OBJECT

  private slots:
    // The expected figures use this locale's decimal comma.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void words_data();
    void words();
    void capitalized();
    void figures_data();
    void figures();
};

void TstSumInWords::words_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");
    // The expected text is converted from UTF-8 because the words are Cyrillic.
    const auto row = [](const char* name, double amount, const char* text) {
        QTest::newRow(name) << amount << QString::fromUtf8(text);
    };
    // Worked examples.
    row("0", 0, "00 копеек");
    row("0.05", 0.05, "05 копеек");
    row("1", 1, "один рубль 00 копеек");
    row("2.50", 2.50, "два рубля 50 копеек");
    row("11.11", 11.11, "одиннадцать рублей 11 копеек");
    // Endings follow the last digits: 21 takes the singular, 2 to 4 the paucal form, 11 to 14 the
    // genitive plural.
    row("21.21", 21.21, "двадцать один рубль 21 копейка");
    row("101.01", 101.01, "сто один рубль 01 копейка");
    row("1000", 1000, "одна тысяча рублей 00 копеек");
    row("2002.02", 2002.02, "две тысячи два рубля 02 копейки");
    row("15000", 15000, "пятнадцать тысяч рублей 00 копеек");
    row("212000.43", 212000.43, "двести двенадцать тысяч рублей 43 копейки");
    row("1234.56", 1234.56, "одна тысяча двести тридцать четыре рубля 56 копеек");
    row("1000500", 1000500, "один миллион пятьсот рублей 00 копеек");
    row("999999999.99", 999999999.99,
        "девятьсот девяносто девять миллионов девятьсот девяносто девять тысяч девятьсот "
        "девяносто девять рублей 99 копеек");
    // Edge cases.
    row("below a ruble", 0.50, "50 копеек");
    row("teen thousands", 11000, "одиннадцать тысяч рублей 00 копеек");
    row("teen millions", 13000000, "тринадцать миллионов рублей 00 копеек");
    // An all-zero lower group writes no units words, leaving just the thousands word and рублей.
    row("units group zero", 5000, "пять тысяч рублей 00 копеек");
    // Thousands are feminine, so two is written as две, not два.
    row("feminine two thousand", 2000, "две тысячи рублей 00 копеек");
    row("millions 2..4", 4000000, "четыре миллиона рублей 00 копеек");
    row("12 kop", 0.12, "12 копеек");
    row("13 kop", 3.13, "три рубля 13 копеек");
    row("14 kop", 0.14, "14 копеек");
    row("22 kop", 0.22, "22 копейки");
    row("23 kop", 0.23, "23 копейки");
    row("24 kop", 0.24, "24 копейки");
    row("11 kop", 0.11, "11 копеек");
    row("21 kop", 0.21, "21 копейка");
    // Half kopecks round to even: 1.125 goes down to 12 and 1.375 up to 38.
    row("half kopeck to even, down", 1.125, "один рубль 12 копеек");
    row("half kopeck to even, up", 1.375, "один рубль 38 копеек");
    // 1.999 rounds to 200 kopecks, which carries into a second whole ruble.
    row("fraction rounding to a ruble", 1.999, "два рубля 00 копеек");
    // The sign is dropped and the absolute value is spelled.
    row("negative as absolute", -1500.5, "одна тысяча пятьсот рублей 50 копеек");
    row("milliards", 2000000001, "два миллиарда один рубль 00 копеек");
    // Beyond what the words say: nothing rather than other figures.
    row("a trillion", 1e12, "");
    row("twenty digits", 4.0702810900000012e19, "");
    row("infinite", std::numeric_limits<double>::infinity(), "");
    row("not a number", std::numeric_limits<double>::quiet_NaN(), "");
}

void TstSumInWords::words() {
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(SumNumToFull(amount), expected);
    // sayableInWords must be true exactly for the rows that have words.
    QCOMPARE(sayableInWords(amount), !expected.isEmpty());
}

void TstSumInWords::capitalized() {
    // Only the first letter of the words is raised.
    QCOMPARE(sumInWordsCapitalized(1500.5), QStringLiteral("Одна тысяча пятьсот рублей 50 копеек"));
    // The kopeck digits stay as they are.
    QCOMPARE(sumInWordsCapitalized(0.5), QStringLiteral("50 копеек"));
}

void TstSumInWords::figures_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QString>("rublesKopecks");
    QTest::newRow("zero") << 0.0 << "0,00"
                          << "0 руб. 00 коп.";
    // The fixed form keeps the minus; the rubles-and-kopecks form drops it.
    QTest::newRow("expense") << -1500.5 << "-1500,50"
                             << "1500 руб. 50 коп.";
    QTest::newRow("below a ruble") << 0.5 << "0,50"
                                   << "0 руб. 50 коп.";
    // Neither form groups thousands, and extra decimals are rounded to two.
    QTest::newRow("no grouping") << 1234567.891 << "1234567,89"
                                 << "1234567 руб. 89 коп.";
    // The figures are expected to take this half kopeck up to 51, unlike the half-to-even words.
    QTest::newRow("half away from zero") << 1500.505 << "1500,51"
                                         << "1500 руб. 51 коп.";
    // 99.6 kopecks round to 100, so the rubles go up by one and the kopecks show 00.
    QTest::newRow("kopecks carry") << 1500.996 << "1501,00"
                                   << "1501 руб. 00 коп.";
    // Figures of any size are the number's own digits.
    QTest::newRow("twenty digits") << 1e20 << "100000000000000000000,00"
                                   << "100000000000000000000 руб. 00 коп.";
}

void TstSumInWords::figures() {
    QFETCH(double, amount);
    QFETCH(QString, fixed);
    QFETCH(QString, rublesKopecks);
    QCOMPARE(plainMoneyText(amount), fixed);
    QCOMPARE(rublesKopecksText(amount), rublesKopecks);
}

QTEST_GUILESS_MAIN(TstSumInWords)
#include "tst_sum_in_words.moc"
