#include "data/typed_values.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

std::optional<int> typedInteger(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> typedAmount(const QString& text) {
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
    return QDateTime(*shown, QTime(0, 0));
}

std::optional<QDate> shownDate(const QVariant& stored) {
    if (stored.isNull())
        return std::nullopt;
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
    if (digits == 0 || typed.count(separator) > 1)
        return false;
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = locale.toDouble(typed, &ok);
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
