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

QString groupedMoneyText(const QVariant& v) {
    if (v.isNull())
        return QString();
    double d = v.toDouble();
    // Two decimals in the C locale first: the digits are then grouped by hand with the
    // pattern's blank, whatever group separator the locale would use.
    QString fixed = QLocale::c().toString(d, 'f', 2);
    if (fixed == QLatin1String("-0.00"))
        fixed = QStringLiteral("0.00");
    const bool negative = fixed.startsWith(u'-');
    QString whole = fixed.mid(negative ? 1 : 0, fixed.indexOf(u'.') - (negative ? 1 : 0));
    const QString cents = fixed.mid(fixed.indexOf(u'.') + 1);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u' ');
    return (negative ? QStringLiteral("-") : QString()) + whole + QLocale().decimalPoint() + cents;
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
