#include "data/formatting.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include "data/row_set.h"

namespace {

QLocale ungroupedLocale() {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

}  // namespace

QString decimalText(double v) {
    if (v == 0)
        v = 0;  // no "-0"
    const QLocale locale = ungroupedLocale();
    // The 'g' format turns scientific below 1e-4; the general format stays fixed down to
    // 1e-5. Between the two, round to 15 significant digits first and write that value
    // in its shortest fixed form.
    const double rounded = QLocale::c().toString(v, 'g', 15).toDouble();
    const double magnitude = std::fabs(rounded);
    if (magnitude >= 1e-5 && magnitude < 1e-4)
        return locale.toString(rounded, 'f', QLocale::FloatingPointShortest);
    return locale.toString(v, 'g', 15);
}

QString decimalText(const QVariant& v) {
    return v.isNull() ? QString() : decimalText(v.toDouble());
}

double roundedToKopecks(double v) {
    // A nudge far below a kopeck lets the halves that binary fractions store just under
    // .5 (1500.505 is 1500.50499...) round as they are written.
    const double cents = std::fabs(v) * 100.0;
    const double rounded = std::floor(cents + 0.5 + 1e-7) / 100.0;
    return v < 0 ? -rounded : rounded;
}

namespace {
QString groupedDigits(QString digits) {
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, kThousandsSpace);
    return digits;
}
}  // namespace

QString groupedCountText(qint64 n) {
    const QString digits = QString::number(n < 0 ? -n : n);
    return (n < 0 ? QStringLiteral("-") : QString()) + groupedDigits(digits);
}

QString groupedMoneyText(double v) {
    if (!std::isfinite(v))
        return QString();
    // Two decimals in the C locale first: the digits are then grouped by hand, whatever
    // group separator the locale would use.
    QString fixed = QLocale::c().toString(roundedToKopecks(v), 'f', 2);
    if (fixed == QLatin1String("-0.00"))
        fixed = QStringLiteral("0.00");
    const bool negative = fixed.startsWith(u'-');
    const qsizetype point = fixed.indexOf(u'.');
    const QString whole = groupedDigits(fixed.mid(negative ? 1 : 0, point - (negative ? 1 : 0)));
    return (negative ? QStringLiteral("-") : QString()) + whole + QLocale().decimalPoint() +
           fixed.mid(point + 1);
}

QString plainMoneyText(double v) {
    return groupedMoneyText(v).remove(kThousandsSpace);
}

QString groupedMoneyText(const QVariant& v) {
    return v.isNull() ? QString() : groupedMoneyText(v.toDouble());
}

QString unitsText(double v) {
    if (!std::isfinite(v))
        return QString();
    QString text = QLocale::c().toString(v, 'f', 3);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.replace(u'.', QLocale().decimalPoint());
}

QString unitsText(const QVariant& v) {
    return v.isNull() ? QString() : unitsText(v.toDouble());
}

QString dateText(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString dateText(const QVariant& v) {
    if (v.isNull())
        return QString();
    return dateText(v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate());
}

QString valueText(const QVariant& v) {
    if (v.isNull())
        return QString();
    const QLocale locale = ungroupedLocale();
    switch (valueKind(v.metaType().id())) {
        case ValueKind::Real:
            return decimalText(v.toDouble());
        case ValueKind::Signed:
            return locale.toString(v.toLongLong());
        case ValueKind::Unsigned:
            return locale.toString(v.toULongLong());
        case ValueKind::Date:
            return locale.toString(v.toDate(), QLocale::ShortFormat);
        case ValueKind::DateTime: {
            const QDateTime dt = v.toDateTime();
            const QString date = locale.toString(dt.date(), QLocale::ShortFormat);
            if (dt.time() == QTime(0, 0))
                return date;
            return date + QLatin1Char(' ') + dt.time().toString(QStringLiteral("hh:mm"));
        }
        default:
            return v.toString();
    }
}
