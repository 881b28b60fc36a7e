/*
 * Keeps one integer preference, key edinisha in section Check of korvel.ini in the program folder,
 * through the ini_file reader and writer.
 */
#include "data/config/local_prefs.h"

#include "data/config/ini_file.h"

namespace {
const QString kSection = QStringLiteral("Check");
const QString kKey = QStringLiteral("edinisha");
}  // namespace

QString localPrefsFile(const QString& trueCurrentDir) {
    return trueCurrentDir + QStringLiteral("korvel.ini");
}

int readEdinisha(const QString& trueCurrentDir) {
    bool ok = false;
    const int value =
        readIniSection(localPrefsFile(trueCurrentDir), kSection).value(kKey).toInt(&ok);
    // A missing file, section or key, or a non-number, gives 1; "abc" reads as 1.
    return ok ? value : 1;
}

// Only this key's line changes; false when the file cannot be read or written.
bool writeEdinisha(const QString& trueCurrentDir, int value) {
    return writeIniValues(localPrefsFile(trueCurrentDir), kSection,
                          {{kKey, QString::number(value)}});
}
