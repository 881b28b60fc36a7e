#include <QDir>
#include <QLineEdit>
#include <QLockFile>
#include <QtTest>
#include <atomic>
#include <thread>
#include "admin/backup_copy.h"
#include "admin/maintenance.h"
#include "app/main_menu.h"
#include "data/datasets.h"
#include "data/db_messages.h"
#include "data/fb/db_error.h"
#include "data/progress.h"
#include "register/tregistertab.h"
#include "tests/support/file_bytes.h"
#include "tests/support/other_copy.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// Backup copies made by the engine while the database is in use, and the removal of every
// garage as one unit of work.
class TstMaintenance : public QObject {
    Q_OBJECT

  private slots:
    void folderNamedByTheMoment();
    void copyWhileAnotherCopyWrites();
    void twoCopiesInOneSecond();
    void failedCopySaysSoAndKeepsTheEarlierOne();
    void backupTidiesItsFolder_data();
    void backupTidiesItsFolder();
    void backupOnlyInTheLocalCase_data();
    void backupOnlyInTheLocalCase();
    void deleteAll_data();
    void deleteAll();
    void deleteAllWithSearchActive();
    void deleteAllIsAllOrNothing();
    void deleteAllNeedsBothChangeRights_data();
    void deleteAllNeedsBothChangeRights();
    void deleteAllQuestionCountsWhatGoes();
};

namespace {

QString copyIn(const QString& folder) {
    return folder + "/" + kBackupFileName;
}

int count(TDM& dm, const QString& table) {
    return dm.scalar("select count(*) from " + table).toInt();
}

// What a garage can own, twice over, and what belongs to no garage.
void cooperative(TDM& dm) {
    dm.unitOfWork([](UnitOfWork& uow) {
        for (int g = 1; g <= 2; ++g) {
            garage(uow, g, QString::number(g), g, "Кирпичный");
            owner(uow, g, g, "Владелец", 1, "Ветеран");
            pass(uow, g, g, "card" + QString::number(g), g);
            car(uow, g, g, "А00" + QString::number(g), g);
            charge(uow, g, g, 1000);
            reading(uow, g, g, 2, 10);
            payment(uow, g, g, 1, 500);
            overpayment(uow, g, g, 5);
        }
        cashOperation(uow, 10, 250, "Хозяйственные расходы");
        directoryName(uow, ds::Spr_VS(), 1, "Кирпичный");
    });
}

// The rights that let a user remove every garage.
void mayDeleteAll(Prv& prv) {
    prv.ZG = editLevel(Right::ZG);
    prv.ZK = editLevel(Right::ZK);
}

const char* const kGarageTables[] = {"GAR",     "VLAD",        "PROP",  "AVTO",
                                     "NACHISL", "NACHISL_RES", "PEREPL"};

}  // namespace

void TstMaintenance::folderNamedByTheMoment() {
    QCOMPARE(backupFolder("/prog/", QDateTime(QDate(2024, 3, 5), QTime(14, 30, 7))),
             QString("/prog/Backup/05032024_143007"));
    QCOMPARE(backupFolder("/prog/", QDateTime(QDate(2024, 12, 31), QTime(9, 5, 0))),
             QString("/prog/Backup/31122024_090500"));
}

// The copy is of one moment: every garage written by the other copy arrives with its owner
// (one transaction each), nothing uncommitted arrives, and the copy opens as a database.
void TstMaintenance::copyWhileAnotherCopyWrites() {
    TestSession s;
    // Another copy of the program writing garages with their owners, one transaction each,
    // until it is told to stop (and it is, however the test ends).
    struct Writer {
        std::atomic<bool> stop{false};
        std::atomic<int> written{0};
        QString error;
        std::thread thread;
        ~Writer() {
            stop = true;
            if (thread.joinable())
                thread.join();
        }
    } w;
    w.thread = std::thread([&w, &s] {
        try {
            auto other = s.db.connect();
            for (int kod = 100; !w.stop; ++kod) {
                other->unitOfWork([&](UnitOfWork& uow) {
                    garage(uow, kod, QString::number(kod), kod);
                    owner(uow, kod, kod, "Владелец " + QString::number(kod), 1);
                });
                ++w.written;
            }
        } catch (const fb::DbError& e) {
            w.error = e.message();
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(w.written >= 5 || !w.error.isEmpty(), 20000);
    auto third = s.db.connect();
    UnitOfWork pending(third->attachment());  // a third copy's change, not committed
    pending.exec("insert into GAR (KOD, NUMGAR) values (99999, 'черновик')");

    const int before = w.written;
    const Result<QString> folder =
        makeBackupCopy(s.dm().credentials(), s.db.path(), s.session.trueCurrentDir, s.clock.now());
    const int during = w.written - before;
    w.stop = true;
    w.thread.join();
    QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
    QVERIFY2(folder.ok(), qPrintable(folder.outcome.message));
    qInfo("the other copy committed %d garages while the copy was made", during);

    TDM copy(s.dm().credentials());
    copy.connect(copyIn(*folder));
    const int garages = count(copy, "GAR");
    QVERIFY(garages >= 5);
    QCOMPARE(count(copy, "VLAD"), garages);
    QCOMPARE(copy.scalar("select count(*) from GAR where KOD = 99999").toInt(), 0);
    copy.reopenSett();
    QCOMPARE(copy.sett().value("KOD").toInt(), 1);
    QCOMPARE(count(copy, "USR"), 1);
    copy.disconnect();
    QCOMPARE(QDir(*folder).entryList(QDir::Files), QStringList{kBackupFileName});
}

// The second copy of the same second replaces the first one.
void TstMaintenance::twoCopiesInOneSecond() {
    TestSession s;
    // The window's progress hears of the engine's steps as they come.
    struct Steps : NoProgress {
        int done = 0;
        void setDone(int d) override { done = d; }
    } steps;
    QVERIFY(backupCommand(s.session, "local", &steps).message.startsWith(kBackupDoneMessage));
    QVERIFY(steps.done > 10);
    s.dm().unitOfWork([](UnitOfWork& uow) { garage(uow, 1, "7", 7); });
    const Outcome second = backupCommand(s.session, "local");
    const QString folder = backupFolder(s.session.trueCurrentDir, s.clock.now());
    QCOMPARE(second.message, kBackupDoneMessage + QDir::toNativeSeparators(folder));

    QCOMPARE(QDir(s.session.trueCurrentDir + "Backup")
                 .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                 .size(),
             1);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{kBackupFileName});
    TDM copy(s.dm().credentials());
    copy.connect(copyIn(folder));
    QCOMPARE(count(copy, "GAR"), 1);
}

void TstMaintenance::failedCopySaysSoAndKeepsTheEarlierOne() {
    TestSession s;
    QVERIFY(
        makeBackupCopy(s.dm().credentials(), s.db.path(), s.session.trueCurrentDir, s.clock.now())
            .ok());
    const QString folder = backupFolder(s.session.trueCurrentDir, s.clock.now());
    const qint64 size = QFileInfo(copyIn(folder)).size();

    const Result<QString> failed = makeBackupCopy(s.dm().credentials(), TestDb::unusedPath(),
                                                  s.session.trueCurrentDir, s.clock.now());
    QVERIFY(!failed.ok());
    QCOMPARE(failed.outcome.kind, Outcome::Kind::Error);
    QVERIFY(failed.outcome.message.startsWith("Не удалось создать резервную копию базы данных."));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{kBackupFileName});
    QCOMPARE(QFileInfo(copyIn(folder)).size(), size);
}

void TstMaintenance::backupTidiesItsFolder_data() {
    QTest::addColumn<bool>("otherBackupRunning");
    QTest::newRow("alone") << false;
    QTest::newRow("another backup running") << true;
}

// Backup/ as killed and failed copies leave it, with copies whose names sort otherwise than
// their moments. A copy made alone clears the leftovers and keeps the newest [Backup] Keep;
// while another backup holds the folder nothing of it is touched. A folder not named by a
// moment is never touched.
void TstMaintenance::backupTidiesItsFolder() {
    QFETCH(bool, otherBackupRunning);
    TestSession s;
    const QString root = s.session.trueCurrentDir + "Backup/";
    writeFile(s.session.trueCurrentDir + "korvel.ini", "[Backup]\nKeep=2\n");
    for (const char* copy : {"31122023_090000", "01012024_100000", "15012024_120000"})
        writeFile(root + copy + "/" + kBackupFileName, "copy");
    const QStringList leftovers{root + "15012024_120000/KORVEL-0a1b.fbk",
                                root + "20012024_080000/KORVEL-0a1b.part"};
    for (const QString& file : leftovers)
        writeFile(file, "killed");
    QVERIFY(QDir().mkpath(root + "25012024_080000"));  // a failed copy's folder
    writeFile(root + "мои копии/" + kBackupFileName, "kept by hand");

    QLockFile other(root + ".backup.lock");
    if (otherBackupRunning)
        QVERIFY(other.tryLock(0));
    const Result<QString> made =
        makeBackupCopy(s.dm().credentials(), s.db.path(), s.session.trueCurrentDir, s.clock.now());
    QVERIFY2(made.ok(), qPrintable(made.outcome.message));

    const QStringList all = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    const QStringList tidied{"01032024_100000", "15012024_120000", "мои копии"};
    if (otherBackupRunning) {
        QCOMPARE(all.size(), 7);
        for (const QString& file : leftovers)
            QVERIFY(QFileInfo::exists(file));
    } else {
        QCOMPARE(all, tidied);
        QCOMPARE(QDir(root + "15012024_120000").entryList(QDir::Files),
                 QStringList{kBackupFileName});
    }

    // A copy that fails at a moment of its own leaves no folder behind.
    s.clock.set(s.clock.now().addSecs(1));
    QVERIFY(!makeBackupCopy(s.dm().credentials(), TestDb::unusedPath(), s.session.trueCurrentDir,
                            s.clock.now())
                 .ok());
    QVERIFY(!QFileInfo::exists(backupFolder(s.session.trueCurrentDir, s.clock.now())));
}

void TstMaintenance::backupOnlyInTheLocalCase_data() {
    QTest::addColumn<QString>("vers");
    QTest::addColumn<bool>("copied");
    QTest::newRow("local") << "local" << true;
    QTest::newRow("local with blanks") << " local " << true;
    QTest::newRow("LOCAL") << "LOCAL" << false;
    QTest::newRow("server") << "server" << false;
}

void TstMaintenance::backupOnlyInTheLocalCase() {
    QFETCH(QString, vers);
    QFETCH(bool, copied);
    TestSession s;
    const Outcome shown = backupCommand(s.session, vers);
    QCOMPARE(QFileInfo::exists(s.session.trueCurrentDir + "Backup"), copied);
    if (!copied)
        QCOMPARE(shown.message, QString::fromUtf8(kBackupOnServerMessage));
}

void TstMaintenance::deleteAll_data() {
    QTest::addColumn<QString>("vers");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<bool>("copied");
    const QString all = deleteAllQuestion({2, 2, 2, 2}), local = kDeleteAllLocalQuestion,
                  network = kDeleteAllNetworkQuestion;
    QTest::newRow("local") << "local" << QList<bool>{true, true} << QStringList{all, local} << true
                           << true;
    QTest::newRow("LOCAL is the network case")
        << "LOCAL" << QList<bool>{true, true} << QStringList{all, network} << true << false;
    QTest::newRow("no at first") << "local" << QList<bool>{false} << QStringList{all} << false
                                 << false;
    QTest::newRow("no to the copy")
        << "local" << QList<bool>{true, false} << QStringList{all, local} << false << false;
    QTest::newRow("no in the network case")
        << "server" << QList<bool>{true, false} << QStringList{all, network} << false << false;
}

void TstMaintenance::deleteAll() {
    QFETCH(QString, vers);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, questions);
    QFETCH(bool, removed);
    QFETCH(bool, copied);
    TestSession s;
    mayDeleteAll(s.prv());
    cooperative(s.dm());
    for (bool a : answers)
        s.prompter.answers.enqueue(a);
    NoProgress progress;
    const Change change = deleteAllGarages(s.session, vers, progress);

    QCOMPARE(s.prompter.texts(), questions);
    for (const ScriptedPrompter::Shown& question : s.prompter.shown())
        QVERIFY2(question.defaultNo, qPrintable(question.text));  // Enter alone removes nothing
    QCOMPARE(change.outcome.message,
             removed ? QString::fromUtf8(kGaragesDeletedMessage) : QString());
    QCOMPARE(change.changed, removed);
    QCOMPARE(s.prompter.unansweredQuestions(), 0);
    for (const char* table : kGarageTables)
        QCOMPARE(count(s.dm(), table), removed ? 0 : 2);
    QCOMPARE(s.dm().scalar("select count(*) from PLATEZ where KOD_GAR <> -1").toInt(),
             removed ? 0 : 2);
    // What belongs to no garage stays.
    QCOMPARE(s.dm().scalar("select count(*) from PLATEZ where KOD_GAR = -1").toInt(), 1);
    QCOMPARE(count(s.dm(), "SPR_VS"), 1);
    QCOMPARE(count(s.dm(), "USR"), 1);

    const QString folder = backupFolder(s.session.trueCurrentDir, s.clock.now());
    QCOMPARE(QFileInfo::exists(copyIn(folder)), copied);
    if (copied) {  // taken before the removal
        TDM copy(s.dm().credentials());
        copy.connect(copyIn(folder));
        QCOMPARE(count(copy, "GAR"), 2);
    }
}

// Whatever the register shows, every garage goes; an empty register goes the same way.
void TstMaintenance::deleteAllWithSearchActive() {
    TestSession s;
    mayDeleteAll(s.prv());
    cooperative(s.dm());
    TRegisterTab tab(s.session);
    QVERIFY(tab.reload());
    QVERIFY(tab.waitUntilLoaded());
    tab.findChild<QLineEdit*>("edNumGar")->setText("1");
    tab.search();
    QVERIFY(tab.waitUntilLoaded());
    QCOMPARE(tab.garageCount(), 1);

    NoProgress progress;
    for (int run = 0; run < 2; ++run) {  // the second run finds no garage at all
        s.prompter.clear();
        s.prompter.answers.clear();
        s.prompter.answers << true << true;
        const Change change = deleteAllGarages(s.session, "local", progress);
        QVERIFY(change.changed);
        QCOMPARE(change.outcome.message, QString::fromUtf8(kGaragesDeletedMessage));
        QVERIFY(tab.reload());
        QVERIFY(tab.waitUntilLoaded());
        QCOMPARE(tab.garageCount(), 0);
        QCOMPARE(count(s.dm(), "GAR"), 0);
    }
    QVERIFY(QFileInfo::exists(copyIn(backupFolder(s.session.trueCurrentDir, s.clock.now()))));
}

// A garage another copy holds stops the removal, and then no garage is gone, nor any part
// of one.
void TstMaintenance::deleteAllIsAllOrNothing() {
    TestSession s;
    mayDeleteAll(s.prv());
    cooperative(s.dm());
    LockedRow held(s.db, "PEREPL", 2);
    s.prompter.answers.clear();
    s.prompter.answers << true << true;
    NoProgress progress;
    const Change change = deleteAllGarages(s.session, "server", progress);
    QVERIFY(!change.changed);
    QCOMPARE(change.outcome.kind, Outcome::Kind::Error);
    QVERIFY(change.outcome.message.startsWith(kLockConflictMessage));
    for (const char* table : kGarageTables)
        QCOMPARE(count(s.dm(), table), 2);
}

void TstMaintenance::deleteAllNeedsBothChangeRights_data() {
    QTest::addColumn<int>("zg");
    QTest::addColumn<int>("zk");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("no rights") << 0 << 0 << false;
    QTest::newRow("register only") << 1 << 0 << false;
    QTest::newRow("register, cash viewing") << 1 << 1 << false;
    QTest::newRow("cash only") << 0 << 2 << false;
    QTest::newRow("both change levels") << 1 << 2 << true;
}

// The menu item and the command agree; a refused user is asked nothing, and the removal
// itself refuses him even when a window skips the questions.
void TstMaintenance::deleteAllNeedsBothChangeRights() {
    QFETCH(int, zg);
    QFETCH(int, zk);
    QFETCH(bool, allowed);
    TestSession s;
    s.prv().ZG = zg;
    s.prv().ZK = zk;
    cooperative(s.dm());
    QCOMPARE(menuItemAllowed(s.prv(), "actDeleteAllGarages"), allowed);

    s.prompter.answers << true << true;
    NoProgress progress;
    const Change change = deleteAllGarages(s.session, "server", progress);
    QCOMPARE(change.changed, allowed);
    QCOMPARE(count(s.dm(), "GAR"), allowed ? 0 : 2);
    if (allowed)
        return;
    QCOMPARE(change.outcome.message, QString::fromUtf8(kNoRightsMessage));
    QCOMPARE(s.prompter.texts(), QStringList());
    QVERIFY(!removeAllGarages(s.session, progress).changed);
    QCOMPARE(count(s.dm(), "PLATEZ"), 3);
}

// The first question says how much goes: only what belongs to garages of the register.
void TstMaintenance::deleteAllQuestionCountsWhatGoes() {
    TestSession s;
    mayDeleteAll(s.prv());
    s.dm().unitOfWork([](UnitOfWork& uow) {
        for (int g = 1; g <= 3; ++g)
            garage(uow, g, QString::number(g), g);
        charge(uow, 1, 1, 1000);
        charge(uow, 2, 99, 1000);  // of a garage that is no longer there
        reading(uow, 1, 1, 2, 10);
        reading(uow, 2, 3, 3, 4);
        for (int p = 1; p <= 4; ++p)
            payment(uow, p, p % 3 + 1, 1, 100);
        cashOperation(uow, 10, 250, "Хозяйственные расходы");
    });
    NoProgress progress;
    deleteAllGarages(s.session, "local", progress);  // answered No
    QCOMPARE(s.prompter.texts(),
             QStringList{QString::fromUtf8(kDeleteAllQuestion) +
                         "\nБудет удалено гаражей: 3, начислений членских взносов: 1, показаний "
                         "счётчиков: 2, платежей: 4."});
    QCOMPARE(count(s.dm(), "GAR"), 3);
}

QTEST_MAIN(TstMaintenance)
#include "tst_maintenance.moc"
