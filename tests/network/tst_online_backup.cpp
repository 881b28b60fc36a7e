// Backup copies of a database a server serves while other copies of the program work on it.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include "admin/backup_copy.h"
#include "data/db_credentials.h"
#include "data/tdm.h"
#include "tests/support/fb_server.h"
#include "tests/support/rows.h"
#include "tests/support/test_db.h"

using namespace fixture;

class TstOnlineBackup : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void copyThroughTheServerWhileOthersWork();

  private:
    DbCredentials creds_;
    std::unique_ptr<FbServer> server_;
};

void TstOnlineBackup::initTestCase() {
    creds_ = loadDbCredentials(QCoreApplication::applicationDirPath());
    server_ = std::make_unique<FbServer>(creds_.password);
    QString error;
    QVERIFY2(server_->start(&error), qPrintable(error));
}

void TstOnlineBackup::cleanupTestCase() {
    server_.reset();
}

void TstOnlineBackup::copyThroughTheServerWhileOthersWork() {
    TestDb db;
    const QString name = server_->connectionName(db.path());
    TDM first(creds_);
    TDM second(creds_);
    first.connect(name);
    second.connect(name);
    first.unitOfWork([](UnitOfWork& uow) { garage(uow, 1, "1", 1); });
    // Kept open on the second copy's attachment; its insert stays uncommitted until after the
    // backup is made.
    UnitOfWork pending(second.attachment());  // another copy in the middle of its work
    pending.exec("insert into GAR (KOD, NUMGAR) values (2, 'не сохранён')");

    QTemporaryDir program;
    const QDateTime moment(QDate(2024, 3, 5), QTime(14, 30, 7));
    // The moment names the folder: 05032024_143007 under the program folder's Backup.
    const Result<QString> folder = makeBackupCopy(creds_, name, program.path() + "/", moment);
    QVERIFY2(folder.ok(), qPrintable(folder.outcome.message));
    QCOMPARE(*folder, program.path() + "/Backup/05032024_143007");

    // Both copies go on working meanwhile and afterwards.
    first.unitOfWork([](UnitOfWork& uow) { garage(uow, 3, "3", 3); });
    // Garage 3 and the pending insert are committed after the copy, so it holds garage 1 alone.
    pending.transaction().commit();

    TDM copy(creds_);
    copy.connect(server_->connectionName(*folder + "/" + kBackupFileName));
    QCOMPARE(copy.scalar("select list(KOD) from GAR").toString(), QString("1"));
    // The folder holds the backup file and nothing else.
    QCOMPARE(QDir(*folder).entryList(QDir::Files), QStringList{kBackupFileName});
}

QTEST_GUILESS_MAIN(TstOnlineBackup)
#include "tst_online_backup.moc"
