/*
 * Returns a warning naming korvel.ini by its native path when other accounts may read the file and
 * its [Database] section holds a password entry; otherwise returns an empty string.
 */
#include "data/config/password_file_check.h"

#include <QDir>
#include <QFile>
#include "data/config/ini_file.h"
#include "data/config/local_prefs.h"

QString passwordFileWarning(const QString& dir) {
    const QString file = localPrefsFile(dir);
    if (!(QFile::permissions(file) & QFileDevice::ReadOther))
        return {};
    if (!readIniSection(file, QStringLiteral("Database")).contains(QStringLiteral("password")))
        return {};
    return QString::fromUtf8(kPasswordFileReadableMessage).arg(QDir::toNativeSeparators(file));
}
