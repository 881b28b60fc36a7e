#include "card/card_texts.h"

#include "data/formatting.h"

QString ownerShareText(const QVariant& dola1, const QVariant& dola2) {
    return decimalText(dola1) + u'/' + decimalText(dola2);
}

QString ownerOtvText(const QVariant& otv) {
    return !otv.isNull() && otv.toInt() == 1 ? QStringLiteral("Отв-й") : QString();
}

QString passNumberText(const QVariant& num) {
    return QStringLiteral("Пропуск №") + decimalText(num);
}
