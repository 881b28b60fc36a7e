/*
 * Gathers the database login and cache size for a program folder. loadDbCredentials starts from
 * the DbCredentials defaults, applies korvel.ini's [Database] values, then any non-empty
 * environment variables. connectionParams copies the result into the parameters for one database.
 */
#include "data/db_credentials.h"

#include <QDir>
#include "data/config/ini_file.h"

namespace {

// CachePages: a number of pages; 0, nothing or anything else sizes the cache to the file.
int cachePagesFrom(const QString& text) {
    bool ok = false;
    const int pages = text.trimmed().toInt(&ok);
    // The text is trimmed first, so " 250 " gives 250, while "0", "-3", "abc" or an empty value
    // give kCacheSizedToFile.
    return ok && pages > 0 ? pages : fb::kCacheSizedToFile;
}

}  // namespace

fb::ConnectionParams DbCredentials::connectionParams(const QString& database) const {
    fb::ConnectionParams p;
    p.database = database;
    p.user = user;
    p.password = password;
    p.cachePages = cachePages;
    return p;
}

DbCredentials loadDbCredentials(const QString& programDir) {
    DbCredentials c;
    const QHash<QString, QString> ini = readIniSection(
        QDir(programDir).filePath(QStringLiteral("korvel.ini")), QStringLiteral("Database"));
    c.user = ini.value(QStringLiteral("user"), c.user);
    c.password = ini.value(QStringLiteral("password"), c.password);
    c.cachePages = cachePagesFrom(ini.value(QStringLiteral("cachepages")));
    const QString envUser = qEnvironmentVariable("KORVEL_DB_USER");
    const QString envPassword = qEnvironmentVariable("KORVEL_DB_PASSWORD");
    const QString envCache = qEnvironmentVariable("KORVEL_DB_CACHE_PAGES");
    if (!envUser.isEmpty())
        c.user = envUser;
    if (!envPassword.isEmpty())
        c.password = envPassword;
    // An empty variable counts as unset. A set one replaces the file's value even when it does not
    // parse: CachePages 500 with KORVEL_DB_CACHE_PAGES=abc ends as kCacheSizedToFile.
    if (!envCache.isEmpty())
        c.cachePages = cachePagesFrom(envCache);
    return c;
}
