#pragma once
#include <QString>

// Money as the office documents print it.

// Rounded to whole kopecks, halves away from zero (a sum stored as 1500.505 prints 1500.51).
double roundedToKopecks(double v);

// Two decimals with the locale's decimal separator and no grouping: "1500,50", "0,00".
QString fixedMoneyText(double v);

// "1234 руб. 56 коп.": the whole rubles as plain digits and the kopecks as two digits, of
// the amount rounded to kopecks.
QString rublesKopecksText(double v);
