/*
 * Sets TZ to ":/etc/localtime" at startup, only when TZ is unset and that file exists.
 */
#include "data/time_zone.h"

#include <QFileInfo>
#include <QtGlobal>

void readTimeZoneOnce() {
    const char* zoneFile = "/etc/localtime";
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QString::fromLatin1(zoneFile)))
        return;
    qputenv("TZ", QByteArray(":") + zoneFile);
}
