#pragma once
#include <QString>
#include <QVariantMap>

// Whether a service of the cooperative (dues, a resource) is switched on in the settings
// row: its flag (CHV_ACT, E_ACT, ...) is not zero.
inline bool serviceOn(const QVariantMap& settRow, const char* flag) {
    return settRow.value(QLatin1String(flag)).toInt() != 0;
}
