#pragma once
#include <QString>
#include "data/fb/attachment.h"

// Database user, password and page cache. Defaults are the installation's; korvel.ini
// [Database] User, Password and CachePages override them, and the environment
// (KORVEL_DB_USER, KORVEL_DB_PASSWORD, KORVEL_DB_CACHE_PAGES) overrides both. The password
// is never logged or shown.
struct DbCredentials {
    QString user = QStringLiteral("SYSDBA");
    QString password = QStringLiteral("vexorpind");
    // Pages, or fb::kCacheSizedToFile (CachePages 0 or absent).
    int cachePages = fb::kCacheSizedToFile;

    fb::ConnectionParams connectionParams(const QString& database) const;
};

// Values in korvel.ini are taken as written (data/config/ini_file.h): commas, backslashes and
// semicolons are part of the value; one pair of double quotes around the whole value is
// removed, so "  a, b " keeps its spaces.
DbCredentials loadDbCredentials(const QString& programDir);
