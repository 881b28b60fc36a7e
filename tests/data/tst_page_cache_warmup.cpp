#include <QtTest>
#include "data/fb/attachment.h"
#include "data/page_cache_warmup.h"
#include "data/tdm.h"
#include "tests/support/test_db.h"
#include "tools/generator.h"

// The data module's page cache warm-up against a small generated cooperative, opened anew so
// that the engine's cache starts empty as in a freshly started program.
class TstPageCacheWarmup : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void garageTablesComeFromMemory_data();
    void garageTablesComeFromMemory();
    void disconnectStopsIt();

  private:
    std::unique_ptr<TestDb> db_;
};

void TstPageCacheWarmup::initTestCase() {
    db_ = std::make_unique<TestDb>();
    auto tdm = db_->connect();
    GenOptions options;
    options.garages = 60;
    options.years = 3;
    options.today = QDate(2026, 12, 1);
    generate(tdm->attachment(), options);
}

void TstPageCacheWarmup::garageTablesComeFromMemory_data() {
    QTest::addColumn<bool>("warm");
    QTest::newRow("after the warm-up") << true;
    QTest::newRow("without it") << false;
}

// Every row of the tables the register reads, on the program's own attachment: after the
// warm-up not one page comes from the file.
void TstPageCacheWarmup::garageTablesComeFromMemory() {
    QFETCH(bool, warm);
    auto tdm = db_->connect();  // the only attachment: the engine's cache starts empty
    if (warm) {
        tdm->warmPageCache();
        QVERIFY(tdm->pageCacheWarmup());
        tdm->pageCacheWarmup()->wait();
        QCOMPARE(tdm->pageCacheWarmup()->failure(), QString());
    }
    const qint64 before = tdm->attachment().pageReads();
    for (const char* table : {"GAR", "VLAD", "NACHISL", "PLATEZ", "NACHISL_RES"})
        QVERIFY(
            tdm->select(QStringLiteral("select * from %1").arg(QLatin1String(table))).rowCount() >
            0);
    const qint64 read = tdm->attachment().pageReads() - before;
    if (warm)
        QCOMPARE(read, 0);
    else
        QVERIFY2(read > 20, qPrintable(QString::number(read)));
}

// A program that closes the file right after starting the warm-up (a login cancelled, the
// program ended) stops it with the attachment, at any point of its work, and can open the
// file again.
void TstPageCacheWarmup::disconnectStopsIt() {
    auto tdm = db_->connect();
    for (int i = 0; i < 5; ++i) {
        tdm->warmPageCache();
        QThread::msleep(static_cast<unsigned long>(i * 20));
        tdm->disconnect();
        QVERIFY(!tdm->pageCacheWarmup());
        tdm->connect(db_->path());
    }
    QCOMPARE(tdm->select(QStringLiteral("select KOD from GAR")).rowCount(), 60);
}

QTEST_GUILESS_MAIN(TstPageCacheWarmup)
#include "tst_page_cache_warmup.moc"
