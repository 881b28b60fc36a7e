/*
 * Reads and writes the edinisha setting in korvel.ini in the program's folder.
 */
#include "core/local_prefs.h"

#include <QSettings>

namespace {
const char kKey[] = "Check/edinisha";
}

QString localPrefsFile(const QString& trueCurrentDir) {
    // Relies on trueCurrentDir already ending with its separator.
    return trueCurrentDir + QStringLiteral("korvel.ini");
}

int readEdinisha(const QString& trueCurrentDir) {
    QSettings ini(localPrefsFile(trueCurrentDir), QSettings::IniFormat);
    bool ok = false;
    const int value = ini.value(QLatin1String(kKey), 1).toInt(&ok);
    // Falls back to 1 when the key is missing or its value is not a number.
    return ok ? value : 1;
}

bool writeEdinisha(const QString& trueCurrentDir, int value) {
    QSettings ini(localPrefsFile(trueCurrentDir), QSettings::IniFormat);
    ini.setValue(QLatin1String(kKey), value);
    ini.sync();
    // False when the settings could not be written to the file.
    return ini.status() == QSettings::NoError;
}
