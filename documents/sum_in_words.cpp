/*
 * Spells a ruble amount in Russian words. rublesAndKopecks splits the absolute value into whole
 * rubles and rounded kopecks. SumNumToFull cuts the rubles into three-digit groups from milliards
 * down, and group writes each group with its rank word in the form its last digits call for.
 * kopecks then appends the two-digit kopeck part. Every word table is indexed by one digit, so
 * each index stays within 0 to 9.
 */
#include "documents/sum_in_words.h"

#include <cmath>
#include <utility>

namespace {

const char* const kHundreds[] = {"",         "сто ",      "двести ",  "триста ",    "четыреста ",
                                 "пятьсот ", "шестьсот ", "семьсот ", "восемьсот ", "девятьсот "};
// Entries 0 and 1 are empty: a tens digit of 1 never reaches this table, because group handles 10
// to 19 through kTeens.
const char* const kTens[] = {"",
                             "",
                             "двадцать ",
                             "тридцать ",
                             "сорок ",
                             "пятьдесят ",
                             "шестьдесят ",
                             "семьдесят ",
                             "восемьдесят ",
                             "девяносто "};
// Indexed by the last two digits minus ten. Numbers 10 to 19 always take the many form of the
// rank, whatever their last digit is.
const char* const kTeens[] = {"десять ",       "одиннадцать ", "двенадцать ",  "тринадцать ",
                              "четырнадцать ", "пятнадцать ",  "шестнадцать ", "семнадцать ",
                              "восемнадцать ", "девятнадцать "};
const char* const kUnitsMasculine[] = {"",      "один ",  "два ",  "три ",    "четыре ",
                                       "пять ", "шесть ", "семь ", "восемь ", "девять "};
const char* const kUnitsFeminine[] = {"",      "одна ",  "две ",  "три ",    "четыре ",
                                      "пять ", "шесть ", "семь ", "восемь ", "девять "};

// A rank's word in its forms: one, few (2 to 4), many.
struct Rank {
    const char* one;
    const char* few;
    const char* many;
    bool feminine;
    bool wordWhenZero;  // the rubles always name their unit, the thousands only when present
};
const Rank kRubles{"рубль ", "рубля ", "рублей ", false, true};
const Rank kThousands{"тысяча ", "тысячи ", "тысяч ", true, false};
const Rank kMillions{"миллион ", "миллиона ", "миллионов ", false, false};
const Rank kMilliards{"миллиард ", "миллиарда ", "миллиардов ", false, false};

// g is one three-digit group, 0 to 999. group(21, kThousands) gives "двадцать одна тысяча ", using
// the feminine unit and the one form. group(12, kThousands) returns early with "двенадцать тысяч
// ". group(0, kThousands) gives an empty text, while group(0, kRubles) gives "рублей ".
QString group(int g, const Rank& rank) {
    QString out = QString::fromUtf8(kHundreds[g / 100]);
    const int lastTwo = g % 100;
    if (lastTwo >= 10 && lastTwo <= 19)
        return out + QString::fromUtf8(kTeens[lastTwo - 10]) + QString::fromUtf8(rank.many);
    const int units = g % 10;
    out += QString::fromUtf8(kTens[lastTwo / 10]);
    out += QString::fromUtf8(rank.feminine ? kUnitsFeminine[units] : kUnitsMasculine[units]);
    if (g == 0 && !rank.wordWhenZero)
        return out;
    if (units == 1)
        return out + QString::fromUtf8(rank.one);
    if (units >= 2 && units <= 4)
        return out + QString::fromUtf8(rank.few);
    return out + QString::fromUtf8(rank.many);
}

// k is 0 to 99. 21 gives "21 копейка". 11 gives "11 копеек", because 11 to 14 take the many form.
// 5 gives "05 копеек", since the number is padded to two digits.
QString kopecks(int k) {
    if (k == 0)
        return QStringLiteral("00 копеек");
    const QString digits = QStringLiteral("%1 ").arg(k, 2, 10, QLatin1Char('0'));
    const int last = k % 10;
    const bool teen = k % 100 >= 11 && k % 100 <= 14;
    if (last == 1 && !teen)
        return digits + QStringLiteral("копейка");
    if (last >= 2 && last <= 4 && !teen)
        return digits + QStringLiteral("копейки");
    return digits + QStringLiteral("копеек");
}

}  // namespace

namespace {

// Whole rubles and kopecks of the amount's absolute value; the kopecks rounded halves to
// even (the default rounding mode), a fraction that rounds to 100 carried into the rubles.
std::pair<double, int> rublesAndKopecks(double amount) {
    amount = std::fabs(amount);
    double whole = std::trunc(amount);
    // For 2.999, whole is 2 and the fraction times 100 is near 99.9. That rounds to 100, so the
    // result is carried to 3 rubles and 0 kopecks.
    int k = int(std::nearbyint((amount - whole) * 100.0));
    if (k >= 100) {
        whole += 1;
        k -= 100;
    }
    return {whole, k};
}

}  // namespace

bool sayableInWords(double amount) {
    // The limit is checked on the rubles after rounding. An amount just below the limit is refused
    // when its kopecks carry it up to a whole ruble at the limit.
    return std::isfinite(amount) && rublesAndKopecks(amount).first < kWordsRubleLimit;
}

QString SumNumToFull(double amount) {
    if (!sayableInWords(amount))
        return QString();
    const auto [whole, k] = rublesAndKopecks(amount);
    const long long w = static_cast<long long>(whole);  // below kWordsRubleLimit
    // Below one ruble only the kopecks are written, with no rubles word.
    if (w == 0)
        return kopecks(k);

    // 2 005 000 301 gives {2, 5, 0, 301}. The zero thousands group writes nothing, because the
    // thousands name their word only when present.
    const int groups[] = {int(w / 1000000000LL), int(w / 1000000 % 1000), int(w / 1000 % 1000),
                          int(w % 1000)};
    const Rank* ranks[] = {&kMilliards, &kMillions, &kThousands, &kRubles};
    QString out;
    bool started = false;
    // Leading zero groups are skipped until the first nonzero one. The rubles group (r == 3) is
    // always written, so 5000 gives "пять тысяч рублей ". Zero groups after the start still go
    // through group, which returns an empty text for them.
    for (int r = 0; r < 4; ++r) {
        if (!started && groups[r] == 0 && r < 3)
            continue;
        started = true;
        out += group(groups[r], *ranks[r]);
    }
    return out + kopecks(k);
}

QString sumInWordsCapitalized(double amount) {
    QString words = SumNumToFull(amount);
    // An empty text, from an amount that cannot be said, stays empty.
    if (!words.isEmpty())
        words[0] = words[0].toUpper();
    return words;
}
