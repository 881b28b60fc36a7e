#include "data/db_credentials.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace {

// The keys of one section of an INI file (lower case) with their values as written.
// QSettings would split a value at commas and read backslashes as escapes, which loses
// passwords that hold them.
QHash<QString, QString> readIniSection(const QString& path, const QString& section) {
    QHash<QString, QString> values;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    bool inSection = false;
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            inSection =
                line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!inSection || eq <= 0 || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        values.insert(line.left(eq).trimmed().toLower(), value);
    }
    return values;
}

// CachePages: a number of pages; 0, nothing or anything else sizes the cache to the file.
int cachePagesFrom(const QString& text) {
    bool ok = false;
    const int pages = text.trimmed().toInt(&ok);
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
    if (!envCache.isEmpty())
        c.cachePages = cachePagesFrom(envCache);
    return c;
}
