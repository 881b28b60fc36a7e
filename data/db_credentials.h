#pragma once
#include <QString>

// Database user and password. Defaults are the installation's; korvel.ini [Database]
// User/Password override them, and the environment (KORVEL_DB_USER, KORVEL_DB_PASSWORD)
// overrides both. The password is never logged or shown.
struct DbCredentials {
    QString user = QStringLiteral("SYSDBA");
    QString password = QStringLiteral("vexorpind");
};

DbCredentials loadDbCredentials(const QString& programDir);
