/*
 * Checks how database failures become the text a user reads. classifyCodes sorts a list of engine
 * status codes into an fb::ErrorKind, and userMessage puts the sentence for that kind, a blank
 * line, then the engine's own text. Rows cover code lists as the client library reports them, and
 * failures caused for real against a TestDb. Further tests cover a file held by another program,
 * the wrapper's own refusals without codes, and the engine lock folder made by another account.
 */
#include <ibase.h>
#include <iberror.h>
#include <QFile>
#include <QtTest>
#include "data/datasets.h"
#include "data/db_messages.h"
#include "data/engine_lock_folder.h"
#include "data/fb/db_error.h"
#include "data/tdm.h"
#include "tests/support/other_copy.h"
#include "tests/support/rows.h"
#include "tests/support/test_db.h"

using Codes = std::vector<long>;
using Provoke = void (*)(const TestDb&);
// Lets these types go into QTest data columns. Provoke is a plain function pointer, so only
// lambdas without captures can be stored.
Q_DECLARE_METATYPE(fb::ErrorKind)
Q_DECLARE_METATYPE(Codes)
Q_DECLARE_METATYPE(Provoke)

namespace {

// A throwaway TDM is enough to provoke connection failures; it is destroyed on return, whether
// connect succeeded or threw.
void attach(const QString& databaseName) {
    TDM tdm;
    tdm.connect(databaseName);
}

}  // namespace

// What the user reads when the database fails: the sentence for the failure, then the
// engine's text for the administrator.
class TstDbMessages : public QObject {
    Q_OBJECT

  private slots:
    void codeLists_data();
    void codeLists();
    void realFailures_data();
    void realFailures();
    void fileHeldByAnotherProgram();
    void wrapperTextStandsAlone();
    void lockFolderOfAnotherAccount_data();
    void lockFolderOfAnotherAccount();
};

// Status code lists as the client library reports them (taken from real failures).
void TstDbMessages::codeLists_data() {
    QTest::addColumn<Codes>("codes");
    QTest::addColumn<fb::ErrorKind>("kind");
    QTest::addColumn<QString>("sentence");
    using K = fb::ErrorKind;
    // row converts the UTF-8 message constant and adds one data line of name, codes, kind and
    // sentence.
    auto row = [](const char* name, Codes codes, K kind, const char* sentence) {
        QTest::newRow(name) << codes << kind << QString::fromUtf8(sentence);
    };
    row("no server on the port", {isc_network_error, isc_net_connect_err}, K::ServerUnreachable,
        kServerUnreachableMessage);
    // A network error maps to ServerUnreachable both for a refused port and for a host that cannot
    // be looked up.
    row("unknown host", {isc_network_error, isc_net_lookup_err, isc_host_unknown},
        K::ServerUnreachable, kServerUnreachableMessage);
    row("password refused", {isc_login}, K::ConnectFailed, kLoginRefusedMessage);
    row("file missing", {isc_io_error, isc_io_open_err}, K::DatabaseFileUnreadable,
        kDatabaseFileUnreadableMessage);
    row("a folder, not a file", {isc_io_error, isc_io_read_err}, K::DatabaseFileUnreadable,
        kDatabaseFileUnreadableMessage);
    row("not a database", {isc_bad_db_format}, K::DatabaseFileUnreadable,
        kDatabaseFileUnreadableMessage);
    // isc_io_error alone does not mean an unreadable file: open and read errors do, but a write
    // error falls to Other.
    row("write failure is no missing file", {isc_io_error, isc_io_write_err}, K::Other,
        kDatabaseErrorMessage);
    // isc_already_opened after isc_io_error gives DatabaseInUse instead of the unreadable-file
    // meaning.
    row("held by another engine", {isc_io_error, isc_already_opened}, K::DatabaseInUse,
        kDatabaseInUseMessage);
    row("server gone while reading", {isc_net_read_err}, K::ConnectionLost, kConnectionLostMessage);
    row("server shut down", {isc_att_shutdown}, K::ConnectionLost, kConnectionLostMessage);
    row("number out of range", {isc_arith_except, isc_numeric_out_of_range}, K::ValueOutOfRange,
        kValueOutOfRangeMessage);
    // Codes that match no rule give Other and the general database sentence.
    row("anything else", {isc_no_priv}, K::Other, kDatabaseErrorMessage);
}

void TstDbMessages::codeLists() {
    QFETCH(Codes, codes);
    QFETCH(fb::ErrorKind, kind);
    QFETCH(QString, sentence);
    QCOMPARE(fb::classifyCodes(codes), kind);
    const fb::DbError e(kind, "engine text", codes);
    // The sentence, a blank line, then the engine text, with nothing else added.
    QCOMPARE(userMessage(e), sentence + "\n\nengine text");
}

void TstDbMessages::realFailures_data() {
    QTest::addColumn<Provoke>("provoke");
    QTest::addColumn<fb::ErrorKind>("kind");
    QTest::addColumn<QString>("sentence");
    using K = fb::ErrorKind;
    // Each Provoke receives the row's TestDb whether it uses it or not; unusedPath names a path
    // with no file behind it.
    QTest::newRow("no such file") << Provoke([](const TestDb&) { attach(TestDb::unusedPath()); })
                                  << K::DatabaseFileUnreadable
                                  << QString::fromUtf8(kDatabaseFileUnreadableMessage);
    QTest::newRow("not a database") << Provoke([](const TestDb&) {
        const QString path = TestDb::unusedPath();
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 32768 bytes of one repeated letter: a file that exists and can be read but is not a
        // database.
        f.write(QByteArray(32768, 'x'));
        f.close();
        attach(path);
    }) << K::DatabaseFileUnreadable << QString::fromUtf8(kDatabaseFileUnreadableMessage);
    // Nothing listens on port 1 of the loopback: refused at once, no server needed.
    QTest::newRow("no server") << Provoke([](const TestDb& db) {
        // The database path is real, so only the missing listener can make the attach fail.
        attach("127.0.0.1/1:" + db.path());
    }) << K::ServerUnreachable << QString::fromUtf8(kServerUnreachableMessage);
    QTest::newRow("duplicate key") << Provoke([](const TestDb& db) {
        auto tdm = db.connect();
        tdm->unitOfWork([](UnitOfWork& uow) {
            // Both rows take key 1 in one unit of work, so the second insert breaks the unique
            // key.
            fixture::directoryName(uow, ds::Spr_L(), 1, "Инвалид");
            fixture::directoryName(uow, ds::Spr_L(), 1, "Ветеран");
        });
    }) << K::UniqueViolation << QString::fromUtf8(kUniqueViolationMessage);
    QTest::newRow("row changed by another copy") << Provoke([](const TestDb& db) {
        auto second = db.connect();
        // The lock lasts for the rest of the lambda, so the update below runs into it.
        const LockedRow held(db, "SETT", 1);
        second->unitOfWork(
            [](UnitOfWork& uow) { uow.exec("update SETT set NUMP=NUMP+1 where KOD=1"); });
    }) << K::LockConflict << QString::fromUtf8(kLockConflictMessage);
}

void TstDbMessages::realFailures() {
    QFETCH(Provoke, provoke);
    QFETCH(fb::ErrorKind, kind);
    QFETCH(QString, sentence);
    TestDb db;
    try {
        // Each provoke must throw fb::DbError; returning normally reaches QFAIL.
        provoke(db);
        QFAIL("the database must fail");
    } catch (const fb::DbError& e) {
        QCOMPARE(e.kind(), kind);
        // The engine text is never empty here, so there is always something after the blank line.
        QVERIFY(!e.message().isEmpty());
        QCOMPARE(userMessage(e), sentence + "\n\n" + e.message());
    }
}

// The data module already puts the sentence in place of the engine's text: said once.
void TstDbMessages::fileHeldByAnotherProgram() {
    TestDb db;
    const HeldFile other(db.path());
    QVERIFY(other.held());
    try {
        attach(db.path());
        QFAIL("the file is held by another program");
    } catch (const fb::DbError& e) {
        QCOMPARE(e.kind(), fb::ErrorKind::DatabaseInUse);
        // The sentence, and the engine's own text below it for the administrator.
        QVERIFY(userMessage(e).startsWith(QString::fromUtf8(kDatabaseInUseMessage) + "\n\n"));
        // Compared with the trimmed engine text, so whitespace at its end does not decide the
        // check.
        QVERIFY(userMessage(e).endsWith(e.message().trimmed()));
    }
}

// Failures the wrapper finds itself carry their own Russian text and no engine codes.
void TstDbMessages::wrapperTextStandsAlone() {
    TestDb db;
    auto tdm = db.connect();
    try {
        tdm->unitOfWork([](UnitOfWork& uow) {
            // 70000.5 is a fraction aimed at an integer column, so it is refused while binding,
            // before the engine runs the update.
            uow.exec("update SETT set NUMP=:NUMP where KOD=1", {{"NUMP", 70000.5}});
        });
        QFAIL("a fraction must not reach an integer column");
    } catch (const fb::DbError& e) {
        QVERIFY(e.codes().empty());
        // With no codes, no sentence is put in front: the user reads the wrapper's message alone.
        QCOMPARE(userMessage(e), e.message());
        // That message names the column it refused.
        QVERIFY(e.message().contains("NUMP"));
    }
}

void TstDbMessages::lockFolderOfAnotherAccount_data() {
    QTest::addColumn<QString>("refused");  // the folder the engine names; "@": its lock folder
    QTest::addColumn<QString>("sentence");
    // Only a refusal naming the engine's lock folder gets its own sentence; any other folder gets
    // the general connection-failure sentence.
    QTest::newRow("the engine's lock folder")
        << "@/" << QString::fromUtf8(kEngineLockFolderMessage);
    QTest::newRow("any other folder") << "/srv/base/" << QString::fromUtf8(kConnectFailedMessage);
}

// The engine's text when another account made its lock folder, as a second account of the
// computer reads it on its first local start.
void TstDbMessages::lockFolderOfAnotherAccount() {
    QFETCH(QString, refused);
    QFETCH(QString, sentence);
    // replace puts engineLockFolder() in place of @, so the text follows the folder used on this
    // computer; refused is a local copy from QFETCH, so changing it in place is allowed.
    const QString engine = "operating system directive access failed\n-Permission denied\n-" +
                           refused.replace("@", engineLockFolder());
    // Both rows carry the same code, isc_sys_request, so the sentence has to be chosen from the
    // folder named in the text.
    const fb::DbError e(fb::ErrorKind::ConnectFailed, engine, {isc_sys_request});
    QCOMPARE(userMessage(e), sentence + "\n\n" + engine);
}

QTEST_GUILESS_MAIN(TstDbMessages)
#include "tst_db_messages.moc"
