/*
 * Returns a warning naming the local prefs file when other accounts may read it and its Database
 * section holds a password, otherwise an empty string.
 */
#include "app/password_file_check.h"

#include <QDir>
#include <QFile>
#include "core/local_prefs.h"
#include "data/config/ini_file.h"

QString passwordFileWarning(const QString& dir) {
    const QString file = localPrefsFile(dir);
    if (!(QFile::permissions(file) & QFileDevice::ReadOther))
        return {};
    if (!readIniSection(file, QStringLiteral("Database")).contains(QStringLiteral("password")))
        return {};
    return QString::fromUtf8(kPasswordFileReadableMessage).arg(QDir::toNativeSeparators(file));
}
