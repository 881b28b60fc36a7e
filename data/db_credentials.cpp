#include "data/db_credentials.h"
#include <QDir>
#include <QSettings>

DbCredentials loadDbCredentials(const QString& programDir) {
    DbCredentials c;
    QSettings ini(QDir(programDir).filePath(QStringLiteral("korvel.ini")), QSettings::IniFormat);
    c.user = ini.value(QStringLiteral("Database/User"), c.user).toString();
    c.password = ini.value(QStringLiteral("Database/Password"), c.password).toString();
    const QString envUser = qEnvironmentVariable("KORVEL_DB_USER");
    const QString envPassword = qEnvironmentVariable("KORVEL_DB_PASSWORD");
    if (!envUser.isEmpty())
        c.user = envUser;
    if (!envPassword.isEmpty())
        c.password = envPassword;
    return c;
}
