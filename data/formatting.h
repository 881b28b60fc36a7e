#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

// How numbers and dates read on screen and in documents. The locale is the default QLocale
// (Russian where the system has none), so a fresh machine shows "12,5" and "12.12.2026".

// The general number format: up to 15 significant digits, the locale's decimal separator,
// no grouping, scientific below 0.00001 and from 1e15 in magnitude, no further rounding.
QString decimalText(double v);
QString decimalText(const QVariant& v);  // empty for null

// Money as an office writes it, on screen and on paper: rounded to whole kopecks (halves
// away from zero), thousands apart by a narrow no-break space (U+202F, so a sum never
// breaks across lines), always two decimals: "5 433,35", "0,00", "-1 500,51"; empty for
// null. What is stored stays unrounded: this is only how a sum reads.
inline constexpr QChar kThousandsSpace = QChar(0x202F);
QString groupedMoneyText(const QVariant& v);
QString groupedMoneyText(double v);

// A count grouped the same way: "20 000".
QString groupedCountText(qint64 n);

// The same sum as plain digits: no grouping, two decimals ("1500,51"), for a box the
// person may edit and for a file whose field must read as a number.
QString plainMoneyText(double v);

// Rounded to whole kopecks, halves away from zero (1500.505 gives 1500.51).
double roundedToKopecks(double v);

// Units of a resource as they read: at most three decimals, trailing zeros cut, no
// grouping ("155,521", "12,5", "40").
QString unitsText(double v);
QString unitsText(const QVariant& v);  // empty for null

// "dd.MM.yyyy"; empty for null or an invalid date.
QString dateText(const QDate& d);
QString dateText(const QVariant& v);  // a date or a date-time

// A value in the default format of its type: numbers as decimalText (integers without
// grouping), dates in the locale's short format, date-times with hh:mm when the time is not
// midnight, null as "".
QString valueText(const QVariant& v);
