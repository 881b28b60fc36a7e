/*
 * Turns what numeric, digit and date boxes hold into stored values and back. readDecimal accepts
 * only digits and one locale separator before leaving the parsing to QLocale, and
 * readSignedDecimal adds a leading minus. decimalDifference checks both texts with
 * readSignedDecimal, then subtracts them as 64-bit integers at the finer of their two scales. It
 * turns the exact result into a double from its decimal text, and falls back to subtracting the
 * doubles on overflow.
 */
#include "data/typed_values.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// A typed number as whole units of its last decimal place: "-1600,35" is -160035 at scale 2.
struct Scaled {
    qint64 units = 0;
    int scale = 0;
};

// Nothing when the digits do not fit 64 bits; the caller then works in doubles.
std::optional<Scaled> scaled(const QString& text) {
    QString t = text.trimmed();
    const bool negative = t.startsWith(u'-');
    // Blanks after the minus are dropped, matching the trim readDecimal applies to what follows
    // the minus in readSignedDecimal.
    if (negative)
        t = t.mid(1).trimmed();
    const QString separator = QLocale().decimalPoint();
    const qsizetype at = t.indexOf(separator);
    Scaled s;
    if (at >= 0) {
        // Example: for "1600,35" the separator is at 4 in 7 characters, giving scale 2; removing
        // it leaves "160035".
        s.scale = int(t.size() - at - separator.size());
        t.remove(at, separator.size());
    }
    bool ok = false;
    // More digits than 64 bits hold make toLongLong fail, and the caller then uses the doubles.
    s.units = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    if (negative)
        s.units = -s.units;
    return s;
}

// s at a finer scale; nothing on overflow.
std::optional<qint64> atScale(const Scaled& s, int scale) {
    qint64 v = s.units;
    // Example: 1600,3 (16003 at scale 1) brought to scale 2 becomes 160030.
    for (int i = s.scale; i < scale; ++i)
        if (__builtin_mul_overflow(v, qint64(10), &v))
            return std::nullopt;
    return v;
}

// The double nearest to units / 10^scale, read from its decimal text.
double nearestDouble(qint64 units, int scale) {
    // The magnitude is taken in unsigned arithmetic so that the smallest qint64 does not overflow
    // on negation.
    const quint64 magnitude = units < 0 ? quint64(0) - quint64(units) : quint64(units);
    QString digits = QString::number(magnitude);
    if (scale > 0) {
        // Example: units 5 at scale 2 becomes "005" and then "0.05".
        digits = digits.rightJustified(scale + 1, u'0');
        digits.insert(digits.size() - scale, u'.');
    }
    // The C locale reads the '.' inserted above whatever the default locale's separator is.
    return QLocale::c().toDouble(units < 0 ? QLatin1Char('-') + digits : digits);
}

}  // namespace

std::optional<int> typedInteger(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    // Signs and blanks are refused here; toInt then refuses values past the int range, such as
    // "3000000000".
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> typedAmount(const QString& text) {
    // A blank box stores 0, not an empty value.
    if (text.trimmed().isEmpty())
        return 0.0;
    double value = 0;
    if (!readDecimal(text, value))
        return std::nullopt;
    return value;
}

QVariant dateValue(const std::optional<QDate>& shown) {
    if (!shown || !shown->isValid())
        return QVariant();
    // The date is stored as a date-time at midnight.
    return QDateTime(*shown, QTime(0, 0));
}

std::optional<QDate> shownDate(const QVariant& stored) {
    if (stored.isNull())
        return std::nullopt;
    // A stored date-time gives only its date.
    const QDate d = stored.metaType().id() == QMetaType::QDateTime ? stored.toDateTime().date()
                                                                   : stored.toDate();
    if (!d.isValid())
        return std::nullopt;
    return d;
}

bool readDecimal(const QString& text, double& value) {
    const QString typed = text.trimmed();
    const QString separator = QLocale().decimalPoint();
    // The locale's reader would also take a sign, an exponent and group separators.
    int digits = 0;
    for (const QChar c : typed) {
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (QString(c) != separator)
            return false;
    }
    // A lone separator such as "," has no digits; "1,2,3" has two separators; both are refused.
    if (digits == 0 || typed.count(separator) > 1)
        return false;
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = locale.toDouble(typed, &ok);
    // A value that does not fit a double is refused rather than stored as infinity.
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool readSignedDecimal(const QString& text, double& value) {
    const QString typed = text.trimmed();
    if (!typed.startsWith(u'-'))
        return readDecimal(typed, value);
    if (!readDecimal(typed.mid(1), value))
        return false;
    value = -value;
    return true;
}

std::optional<double> decimalDifference(const QString& minuend, const QString& subtrahend) {
    double a = 0, b = 0;
    if (!readSignedDecimal(minuend, a) || !readSignedDecimal(subtrahend, b))
        return std::nullopt;
    const std::optional<Scaled> x = scaled(minuend), y = scaled(subtrahend);
    // Example: 1600,35 − 1520,7 is worked at scale 2 as 160035 − 152070 = 7965, which reads back
    // as 79.65.
    if (x && y) {
        const int scale = std::max(x->scale, y->scale);
        const std::optional<qint64> xs = atScale(*x, scale), ys = atScale(*y, scale);
        qint64 difference = 0;
        if (xs && ys && !__builtin_sub_overflow(*xs, *ys, &difference))
            return nearestDouble(difference, scale);
    }
    return a - b;  // more digits than 64 bits hold: the doubles' own difference
}
