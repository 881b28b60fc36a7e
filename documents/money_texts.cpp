#include "documents/money_texts.h"

#include <QLocale>
#include <cmath>

double roundedToKopecks(double v) {
    // A nudge far below a kopeck lets the halves that binary fractions store just under
    // .5 (1500.505 is 1500.50499...) round as they are written.
    const double cents = std::fabs(v) * 100.0;
    const double rounded = std::floor(cents + 0.5 + 1e-7) / 100.0;
    return v < 0 ? -rounded : rounded;
}

QString fixedMoneyText(double v) {
    QString text = QString::number(roundedToKopecks(v), 'f', 2);
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    return text.replace(u'.', QLocale().decimalPoint());
}

QString rublesKopecksText(double v) {
    if (!std::isfinite(v))
        return QString();
    // Through the digits, not an integer: the figures stay right for any magnitude.
    const QString fixed = QString::number(std::fabs(roundedToKopecks(v)), 'f', 2);
    const qsizetype point = fixed.indexOf(u'.');
    return fixed.left(point) + QStringLiteral(" руб. ") + fixed.mid(point + 1) +
           QStringLiteral(" коп.");
}
