#pragma once
#include <QString>

// A money amount as the words written on cash documents, entirely in lower case: the
// rubles in words with the right form of "рубль", then the kopecks as two digits with the
// right form of "копейка" ("две тысячи два рубля 02 копейки"). Below one ruble only the
// kopecks are written ("50 копеек"); nothing at all is "00 копеек".
//
// The kopecks are the fractional part rounded to the nearest kopeck, halves to the even
// neighbour; a fraction that rounds up to a whole ruble adds that ruble. A negative amount
// is written as its absolute value; amounts from a milliard on take milliards. An amount
// the words cannot say (see sayableInWords) gives an empty text.
QString SumNumToFull(double amount);

// The words go up to milliards: whole rubles below this can be said.
inline constexpr double kWordsRubleLimit = 1e12;
// Whether SumNumToFull can say the amount: a finite number whose absolute value, rounded to
// kopecks, is below kWordsRubleLimit rubles.
bool sayableInWords(double amount);

// Refusal of an amount the words cannot say; %1 names the amount ("продажи", "платежа").
inline constexpr char kTooLargeForWordsMessage[] =
    "Сумма %1 слишком велика: прописью записываются суммы меньше 1 000 000 000 000 руб.";

// The same with a capital first letter, as the documents print it.
QString sumInWordsCapitalized(double amount);
