#include "documents/money_texts.h"

#include <QLocale>
#include <cmath>

QString rublesKopecksText(double v) {
    if (!std::isfinite(v))
        return QString();
    // Through the digits, not an integer: the figures stay right for any magnitude.
    const QString fixed = QString::number(std::fabs(roundedToKopecks(v)), 'f', 2);
    const qsizetype point = fixed.indexOf(u'.');
    return fixed.left(point) + QStringLiteral(" руб. ") + fixed.mid(point + 1) +
           QStringLiteral(" коп.");
}
