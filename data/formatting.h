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

// The pattern "### ##0.00": thousands apart by a blank, always two decimals ("1 234,50",
// "5,00", "-1 500,50"); empty for null.
QString groupedMoneyText(const QVariant& v);

// "dd.MM.yyyy"; empty for null or an invalid date.
QString dateText(const QDate& d);
QString dateText(const QVariant& v);  // a date or a date-time

// A value in the default format of its type: numbers as decimalText (integers without
// grouping), dates in the locale's short format, date-times with hh:mm when the time is not
// midnight, null as "".
QString valueText(const QVariant& v);
