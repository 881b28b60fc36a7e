#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

// What typed controls store. Every reader gives an empty value for text it cannot take,
// and the command then refuses the whole save.

// A number as the numeric edits let it be typed: digits with at most one decimal separator
// of the default locale, blanks around it ignored. False for an empty text, a lone or
// second separator, a sign, an exponent and anything else the keyboard filter refuses.
bool readDecimal(const QString& text, double& value);
// The same with an optional leading minus: a figure the program itself wrote into a box (a
// lower new meter reading gives negative units charged).
bool readSignedDecimal(const QString& text, double& value);

// minuend − subtrahend of two texts readSignedDecimal takes, worked out on their decimal
// digits and only then made a double: 1600,3 − 1520,7 gives the double of 79,6, where the
// two binary doubles subtracted give 79,59999999999991. Nothing when either does not read.
std::optional<double> decimalDifference(const QString& minuend, const QString& subtrahend);

// A box that accepts only digits (share, pass number): the whole text must be digits and
// fit a 32-bit integer.
std::optional<int> typedInteger(const QString& text);
// A size or value box: empty stores 0, otherwise a number with the locale's decimal
// separator.
std::optional<double> typedAmount(const QString& text);

// A date picker that may stay blank: the window gives the date it shows when its box is
// ticked, nothing otherwise; nothing stores null.
QVariant dateValue(const std::optional<QDate>& shown);
// And back: a stored date (or date-time) as the picker shows it; nothing for null.
std::optional<QDate> shownDate(const QVariant& stored);
