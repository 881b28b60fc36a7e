// Database settings from korvel.ini and the environment.
#include "data/db_credentials.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The environment variables these tests set or rely on; cleanup unsets all of them so one test's
// values cannot reach the next.
const char* const kEnvironment[] = {"KORVEL_DB_USER", "KORVEL_DB_PASSWORD",
                                    "KORVEL_DB_CACHE_PAGES"};

// Writes ini as korvel.ini in a fresh temporary folder and loads from that folder; the folder is
// removed when dir leaves scope, after loading has returned.
DbCredentials loadFrom(const QByteArray& ini) {
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("korvel.ini")));
    // A short write also counts as failure, and qFatal ends the whole run because no test can go
    // on without the file.
    if (!f.open(QIODevice::WriteOnly) || f.write(ini) != ini.size())
        qFatal("cannot write korvel.ini");
    f.close();
    return loadDbCredentials(dir.path());
}

}  // namespace

class TstDbSettings : public QObject {
    Q_OBJECT

  private slots:
    // Also runs before each test, so variables already set in the environment cannot reach the
    // first test.
    void init() { cleanup(); }
    void cleanup() {
        for (const char* name : kEnvironment)
            qunsetenv(name);
    }
    void valuesReadAsWritten_data();
    void valuesReadAsWritten();
    void cachePages_data();
    void cachePages();
    void environmentOverridesTheFile();
};

void TstDbSettings::valuesReadAsWritten_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    // The expected defaults come from a default DbCredentials, so the rows follow whatever it
    // holds.
    const QString defUser = DbCredentials().user;
    const QString defPassword = DbCredentials().password;

    // Keys outside [Database] are ignored.
    QTest::newRow("no file section")
        << QByteArray("[Other]\nPassword=x\n") << defUser << defPassword;
    QTest::newRow("plain") << QByteArray("[Database]\nUser=ivan\nPassword=secret\n") << "ivan"
                           << "secret";
    QTest::newRow("comma") << QByteArray("[Database]\nPassword=a,b\n") << defUser << "a,b";
    // A comma is part of the value, not a list separator; spaces around the whole value are
    // trimmed and inner ones are kept.
    QTest::newRow("commas and inner spaces")
        << QByteArray("[Database]\nUser=a, b\nPassword=  x, y ,,z  \n") << "a, b"
        << "x, y ,,z";
    // Double quotes around the whole value are removed and keep its outer spaces, while a quote
    // anywhere else stays as written.
    QTest::newRow("quotes keep outer spaces")
        << QByteArray("[Database]\nPassword=\" a, b \"\n") << defUser << " a, b ";
    QTest::newRow("quote inside is kept")
        << QByteArray("[Database]\nPassword=a\"b,\"\n") << defUser << "a\"b,\"";
    // Backslash sequences are not unescaped, and semicolon, hash and equals inside a value start
    // no comment and split nothing.
    QTest::newRow("backslash, semicolon, hash, equals")
        << QByteArray("[Database]\nPassword=a\\nb;c#d=e\n") << defUser << "a\\nb;c#d=e";
    // A UTF-8 byte order mark, CRLF line ends and any letter case in section and key names are all
    // accepted.
    QTest::newRow("Cyrillic, Windows line ends, any case of names")
        << QByteArray("\xEF\xBB\xBF[database]\r\nPASSWORD=пароль,1\r\n") << defUser
        << QStringLiteral("пароль,1");
    // An empty value is read as empty, not replaced by the default.
    QTest::newRow("empty value") << QByteArray("[Database]\nPassword=\n") << defUser << "";
    // A new section header ends [Database], so the Password after it is ignored.
    QTest::newRow("next section ends it")
        << QByteArray("[Database]\nUser=u\n[Other]\nPassword=x\n") << "u" << defPassword;
}

void TstDbSettings::valuesReadAsWritten() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, user);
    QFETCH(QString, password);
    const DbCredentials c = loadFrom(ini);
    QCOMPARE(c.user, user);
    QCOMPARE(c.password, password);
}

void TstDbSettings::cachePages_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("pages");
    // An absent, zero, negative or non-numeric CachePages gives fb::kCacheSizedToFile; only a
    // positive number is used as written.
    QTest::newRow("absent") << QByteArray("[Database]\nUser=u\n") << fb::kCacheSizedToFile;
    QTest::newRow("zero") << QByteArray("[Database]\nCachePages=0\n") << fb::kCacheSizedToFile;
    QTest::newRow("pages") << QByteArray("[Database]\nCachePages=50000\n") << 50000;
    QTest::newRow("negative") << QByteArray("[Database]\nCachePages=-5\n") << fb::kCacheSizedToFile;
    QTest::newRow("not a number") << QByteArray("[Database]\nCachePages=many\n")
                                  << fb::kCacheSizedToFile;
}

void TstDbSettings::cachePages() {
    QFETCH(QByteArray, ini);
    QFETCH(int, pages);
    const DbCredentials c = loadFrom(ini);
    QCOMPARE(c.cachePages, pages);
    // connectionParams carries the same cache setting into the parameters used to connect.
    QCOMPARE(c.connectionParams(QStringLiteral("x.fdb")).cachePages, pages);
}

void TstDbSettings::environmentOverridesTheFile() {
    // Only the variables that are set override the file, so User still comes from korvel.ini.
    qputenv("KORVEL_DB_PASSWORD", "env,pass");
    qputenv("KORVEL_DB_CACHE_PAGES", "4096");
    const DbCredentials c =
        loadFrom("[Database]\nUser=file\nPassword=file,pass\nCachePages=100000\n");
    QCOMPARE(c.user, QStringLiteral("file"));
    QCOMPARE(c.password, QStringLiteral("env,pass"));
    QCOMPARE(c.cachePages, 4096);
}

QTEST_GUILESS_MAIN(TstDbSettings)
#include "tst_db_settings.moc"
