// Backup copies taken while a cashier keeps taking payments: the menu's "Резервная копия"
// on the embedded engine and `korvel-cli backup` against a server. The copy opens, passes
// the engine's full validation, and holds every payment committed before the copy began,
// each with the running number taken with it.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>
#include "admin/backup_copy.h"
#include "admin/maintenance.h"
#include "billing/payment_commands.h"
#include "data/config/connection_file.h"
#include "data/db_credentials.h"
#include "data/tdm.h"
#include "tests/support/copy_session.h"
#include "tests/support/db_validation.h"
#include "tests/support/fb_server.h"
#include "tests/support/rows.h"
#include "tests/support/test_db.h"
#include "tests/support/tool_run.h"

using namespace fixture;

namespace {

constexpr int kFirstNumber = 1;  // SETT.NUMP of a new database
// Bounds of the writer, whatever happens to the backup: it stops by itself.
constexpr int kMaxPayments = 20000;
constexpr int kWarmUpPayments = 200;  // committed before the copy is started

Prv cashRights() {
    Prv prv;
    prv.ZK = kLevelEdit;
    return prv;
}

// A cashier at another PC: takes dues payments on garage 1 one after another, each in its
// own unit of work, until told to stop. Payments get keys 1, 2, 3, ... in the order they
// are committed, so the last key committed says which rows were committed before a moment.
class Writer {
  public:
    Writer(const DbCredentials& credentials, const QString& databaseName)
        : desk_(credentials, databaseName, cashRights()) {
        desk_.session.kodGar = 1;
    }
    ~Writer() { stop(); }

    void start() {
        thread_ = std::thread([this] { run(); });
    }
    void stop() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    // Waits until at least n payments are committed (or the writer has stopped).
    void waitFor(int n) const {
        while (lastCommitted_.load() < n && !finished_.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    int lastCommitted() const { return lastCommitted_.load(); }
    int failures() const { return failures_.load(); }
    QString firstFailure() const { return firstFailure_; }  // read after stop()

  private:
    void run() {
        PaymentInput in;
        in.kodNach = 1;
        in.numKv = QStringLiteral("1");
        in.datPl = desk_.clock.now();
        in.summa = QStringLiteral("10");
        for (int i = 0; i < kMaxPayments && !stop_.load(); ++i) {
            const Result<PaymentSaved> saved = acceptPayment(desk_.session, in);
            if (saved) {
                lastCommitted_ = saved->kod;
            } else if (failures_++ == 0) {
                firstFailure_ = saved.outcome.message;
            }
        }
        finished_ = true;
    }

    CopySession desk_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int> lastCommitted_{0};
    std::atomic<int> failures_{0};
    QString firstFailure_;
};

void prepare(TDM& dm) {
    dm.unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "1", 1);
        charge(uow, 1, 1, 1000);
    });
}

// What a copy must hold: every payment committed before the copy began (keys 1 to
// committedBefore), none that was never committed (beyond lastCommitted), and for each
// payment its running number: the counter of the copy is the one after its last payment.
void verifyCopy(TDM& copy, int committedBefore, int lastCommitted) {
    const int held =
        copy.scalar("select count(*) from PLATEZ where KOD <= :B", {{"B", committedBefore}})
            .toInt();
    QCOMPARE(held, committedBefore);
    const int total = copy.scalar("select count(*) from PLATEZ").toInt();
    QVERIFY(copy.scalar("select max(KOD) from PLATEZ").toInt() <= lastCommitted);
    QCOMPARE(copy.scalar("select count(distinct NUMPP) from PLATEZ").toInt(), total);
    QCOMPARE(copy.scalar("select max(NUMPP) from PLATEZ").toInt(), kFirstNumber + total - 1);
    QCOMPARE(copy.scalar("select NUMP from SETT where KOD=1").toInt(), kFirstNumber + total);
}

}  // namespace

class TstBackupUnderWrites : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void menuCopyWhileAnotherCopyWrites();
    void cliCopyThroughTheServerWhileOthersWrite();

  private:
    DbCredentials creds_;
};

void TstBackupUnderWrites::initTestCase() {
    creds_ = loadDbCredentials(QCoreApplication::applicationDirPath());
}

// The local mode: the program and, in the same process, a second attachment that writes.
void TstBackupUnderWrites::menuCopyWhileAnotherCopyWrites() {
    TestDb db;
    QTemporaryDir programDir;
    const QString trueCurrentDir = programDir.path() + "/";
    CopySession program(creds_, db.path(), cashRights(), trueCurrentDir);
    prepare(*program.tdm);

    Writer writer(creds_, db.path());
    writer.start();
    writer.waitFor(kWarmUpPayments);
    const int before = writer.lastCommitted();
    QElapsedTimer timer;
    timer.start();
    const Outcome done = backupCommand(program.session, "local");
    const qint64 ms = timer.elapsed();
    const int during = writer.lastCommitted() - before;
    writer.stop();
    QVERIFY2(writer.failures() == 0, qPrintable(writer.firstFailure()));
    QVERIFY2(during > 0, "the writer committed nothing while the copy was made");

    const QString folder = backupFolder(trueCurrentDir, program.clock.now());
    QCOMPARE(done.message,
             QString::fromUtf8(kBackupDoneMessage) + QDir::toNativeSeparators(folder));
    const QString copyPath = folder + "/" + kBackupFileName;
    const QString report = validationReport(creds_, copyPath);
    QVERIFY2(report.isEmpty(), qPrintable(report));
    TDM copy(creds_);
    copy.connect(copyPath);
    verifyCopy(copy, before, writer.lastCommitted());
    qInfo("menu copy in %lld ms: %d payments committed before it, %d while it ran, %d in the copy",
          ms, before, during, copy.scalar("select count(*) from PLATEZ").toInt());
}

// The server mode: korvel-cli, a process of its own, while a copy of the program writes.
void TstBackupUnderWrites::cliCopyThroughTheServerWhileOthersWrite() {
    FbServer server(creds_.password);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    TestDb db;
    const QString name = server.connectionName(db.path());
    QTemporaryDir programDir;
    QCOMPARE(writeConnectionFile(programDir.path() + "/", "server",
                                 QStringLiteral("127.0.0.1/%1").arg(server.port()), db.path()),
             QString());
    {
        TDM office(creds_);
        office.connect(name);
        prepare(office);
    }

    Writer writer(creds_, name);
    writer.start();
    writer.waitFor(kWarmUpPayments);
    const int before = writer.lastCommitted();
    QElapsedTimer timer;
    timer.start();
    const ToolRun run = runTool("korvel-cli", {"backup", "--dir", programDir.path()});
    const qint64 ms = timer.elapsed();
    const int during = writer.lastCommitted() - before;
    writer.stop();
    QVERIFY2(writer.failures() == 0, qPrintable(writer.firstFailure()));
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(during > 0, "the writer committed nothing while the copy was made");

    const QStringList folders = QDir(programDir.path() + "/" + kBackupFolderName)
                                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(folders.size(), 1);
    const QString copyPath =
        programDir.path() + "/" + kBackupFolderName + "/" + folders.first() + "/" + kBackupFileName;
    QVERIFY(run.out.contains(QDir::toNativeSeparators(QFileInfo(copyPath).path())));
    const QString copyName = server.connectionName(copyPath);
    const QString report = validationReport(creds_, copyName);
    QVERIFY2(report.isEmpty(), qPrintable(report));
    TDM copy(creds_);
    copy.connect(copyName);
    verifyCopy(copy, before, writer.lastCommitted());
    qInfo(
        "korvel-cli copy in %lld ms: %d payments committed before it, %d while it ran, %d in "
        "the copy",
        ms, before, during, copy.scalar("select count(*) from PLATEZ").toInt());
}

QTEST_GUILESS_MAIN(TstBackupUnderWrites)
#include "tst_backup_under_writes.moc"
