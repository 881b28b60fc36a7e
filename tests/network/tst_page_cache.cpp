// The page cache an attachment opens with: sized to the file, embedded and through a server.
#include "data/db_credentials.h"
#include "data/fb/attachment.h"
#include "data/tdm.h"
#include "tests/support/fb_server.h"
#include "tests/support/test_db.h"

#include <QCoreApplication>
#include <QFile>
#include <QtTest>
#include <memory>

namespace {

constexpr qint64 kGiB = 1024 * 1024 * 1024;

// A file past the size where a cache sized to it is larger than the engine's default
// (random texts, so record compression cannot shrink them).
void grow(const QString& path) {
    TDM dm;
    dm.connect(path);
    dm.attachment().executeImmediate(
        QStringLiteral("execute block as declare i integer = 1; declare t varchar(50); begin "
                       "while (i <= 40000) do begin t = lpad('', 50, uuid_to_char(gen_uuid())); "
                       "insert into GAR (KOD, NUMGAR, REGORG, SE1, SE2, SE3, SH1, SH2, SH3) "
                       "values (:i, :i, :t, :t, :t, :t, :t, :t, :t); i = i + 1; end end"));
}

int sizedFor(const fb::PageCacheInfo& info) {
    return fb::autoCachePages(info.filePages, info.pageSize, fb::physicalMemoryBytes());
}

}  // namespace

class TstPageCache : public QObject {
    Q_OBJECT

    DbCredentials creds_;
    std::unique_ptr<TestDb> big_;

  private slots:
    void initTestCase();
    void sizing_data();
    void sizing();
    void embeddedCacheAsSet_data();
    void embeddedCacheAsSet();
    void serverCacheSizedToTheFile();
    void workplaceUserLeavesTheHeaderAlone();
};

void TstPageCache::initTestCase() {
    creds_ = loadDbCredentials(QCoreApplication::applicationDirPath());
    big_ = std::make_unique<TestDb>();
    grow(big_->path());
}

void TstPageCache::sizing_data() {
    QTest::addColumn<qint64>("filePages");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<qint64>("memory");
    QTest::addColumn<int>("pages");
    QTest::newRow("small file: the engine's default")
        << qint64(300) << 8192 << 8 * kGiB << fb::kEngineDefaultCachePages;
    QTest::newRow("the file and a quarter") << qint64(40000) << 8192 << 8 * kGiB << 50000;
    QTest::newRow("a quarter of memory at most") << qint64(400000) << 8192 << 4 * kGiB << 131072;
    QTest::newRow("page size counts") << qint64(400000) << 16384 << 4 * kGiB << 65536;
    QTest::newRow("never below the default on a small machine")
        << qint64(400000) << 8192 << kGiB / 32 << fb::kEngineDefaultCachePages;
    QTest::newRow("memory unknown: no cap") << qint64(400000) << 8192 << qint64(0) << 500000;
}

void TstPageCache::sizing() {
    QFETCH(qint64, filePages);
    QFETCH(int, pageSize);
    QFETCH(qint64, memory);
    QFETCH(int, pages);
    QCOMPARE(fb::autoCachePages(filePages, pageSize, memory), pages);
}

void TstPageCache::embeddedCacheAsSet_data() {
    QTest::addColumn<int>("setting");
    QTest::addColumn<bool>("sizedToFile");
    QTest::newRow("sized to the file") << fb::kCacheSizedToFile << true;
    QTest::newRow("set in pages") << 3000 << false;
}

void TstPageCache::embeddedCacheAsSet() {
    QFETCH(int, setting);
    QFETCH(bool, sizedToFile);
    DbCredentials c = creds_;
    c.cachePages = setting;
    TDM dm(c);
    dm.connect(big_->path());
    const fb::PageCacheInfo info = dm.attachment().pageCache();
    QVERIFY2(info.filePages > 2000, qPrintable(QString::number(info.filePages)));
    QCOMPARE(info.cachePages, sizedToFile ? sizedFor(info) : setting);
    QVERIFY(info.cachePages > fb::kEngineDefaultCachePages);
    QCOMPARE(info.headerCachePages, 0);  // nothing kept in the file
}

// The server's file is out of sight and the server takes a size only from the file's
// header: the first attachment asks the engine, stores the size and opens the file again.
void TstPageCache::serverCacheSizedToTheFile() {
    const QString path = TestDb::unusedPath();
    QVERIFY(QFile::copy(big_->path(), path));
    FbServer server(creds_.password);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    TDM dm(creds_);
    dm.connect(server.connectionName(path));
    const fb::PageCacheInfo info = dm.attachment().pageCache();
    QVERIFY(info.filePages > 2000);
    QCOMPARE(info.cachePages, sizedFor(info));
    QCOMPARE(info.headerCachePages, info.cachePages);

    // A second copy shares the cache and needs no second attach to find it large enough.
    TDM second(creds_);
    second.connect(server.connectionName(path));
    QCOMPARE(second.attachment().pageCache().cachePages, info.cachePages);
    second.disconnect();
    dm.disconnect();
    server.stop();
    QFile::remove(path);
}

// A workplace's user may not change the file's header: its attach neither fails nor tries,
// and the size waits for SYSDBA (the server's setup).
void TstPageCache::workplaceUserLeavesTheHeaderAlone() {
    const QString path = TestDb::unusedPath();
    QVERIFY(QFile::copy(big_->path(), path));
    FbServer server(creds_.password);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    DbCredentials workplace = creds_;
    workplace.user = QStringLiteral("WORKPLACE");
    workplace.password = QStringLiteral("workplace-pw");
    DbCredentials plainSysdba = creds_;
    plainSysdba.cachePages = fb::kCacheEngineDefault;
    fb::Attachment::connect(plainSysdba.connectionParams(server.connectionName(path)))
        ->executeImmediate(
            QStringLiteral("create user WORKPLACE password 'workplace-pw' using plugin Srp"));

    {
        const auto att =
            fb::Attachment::connect(workplace.connectionParams(server.connectionName(path)));
        QVERIFY(!att->userIsAdministrator());
        QCOMPARE(att->pageCache().headerCachePages, 0);
    }
    const auto admin =
        fb::Attachment::connect(creds_.connectionParams(server.connectionName(path)));
    QVERIFY(admin->userIsAdministrator());
    QVERIFY(admin->pageCache().headerCachePages > fb::kEngineDefaultCachePages);
}

QTEST_GUILESS_MAIN(TstPageCache)
#include "tst_page_cache.moc"
