/*
 * Converts between typed text or shown dates and the values stored for them.
 */
#include "card/typed_values.h"

#include <QDateTime>
#include "card/num_to_int.h"
#include "reference/price_directory.h"

std::optional<int> typedInteger(const QString& text) {
    // Any character outside 0 to 9, including a sign, space or decimal point, rejects the text; an
    // empty string passes the loop and goes to NumToInt.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return NumToInt(text);
}

std::optional<double> typedAmount(const QString& text) {
    // Blank or whitespace-only text counts as an amount of zero, not as a failure.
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
