#pragma once
#include <QString>
#include "data/formatting.h"

// Money as the office documents print it.

// "1234 руб. 56 коп.": the whole rubles as plain digits and the kopecks as two digits, of
// the amount rounded to kopecks.
QString rublesKopecksText(double v);
