#pragma once
#include <QString>
#include <QVariant>

// Owner row: "Доля" and the responsible mark; pass row: "Пропуск №" + number.
QString ownerShareText(const QVariant& dola1, const QVariant& dola2);
QString ownerOtvText(const QVariant& otv);
QString passNumberText(const QVariant& num);
