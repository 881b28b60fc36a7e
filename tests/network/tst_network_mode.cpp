// Server mode: the program attached to a real Firebird server over loopback TCP.
#include "app/login.h"
#include "data/db_credentials.h"
#include "data/fb/db_error.h"
#include "data/tdm.h"
#include "tests/support/fb_server.h"
#include "tests/support/test_db.h"

#include <QCoreApplication>
#include <QTest>
#include <memory>

class tst_NetworkMode : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void logsInAndReadsSettingsOverTheNetwork();
    void twoCopiesWorkOnOneDatabase();
    void wrongPasswordIsRefused();
    void serverGoneIsALostConnection();

  private:
    DbCredentials creds_;
    std::unique_ptr<FbServer> server_;
};

void tst_NetworkMode::initTestCase() {
    creds_ = loadDbCredentials(QCoreApplication::applicationDirPath());
    QCOMPARE(creds_.user, QStringLiteral("SYSDBA"));  // the only user the server knows
    server_ = std::make_unique<FbServer>(creds_.password);
    QString error;
    QVERIFY2(server_->start(&error), qPrintable(error));
}

void tst_NetworkMode::cleanupTestCase() {
    server_.reset();
}

void tst_NetworkMode::logsInAndReadsSettingsOverTheNetwork() {
    TestDb db;
    TDM tdm(creds_);
    tdm.connect(server_->connectionName(db.path()));
    QVERIFY(tdm.isConnected());
    tdm.reopenSett();
    QCOMPARE(tdm.sett().value("KOD").toInt(), 1);
    QVERIFY(defaultAdminOffered(tdm));
    const LoginResult login = logIn(tdm, "admin", "649");
    QVERIFY(login.good);
    QCOMPARE(login.prv.ZK, 2);
    QCOMPARE(login.fio, QStringLiteral("Администратор"));  // WIN1251 text through the server
    QVERIFY(!logIn(tdm, "admin", "650").good);
}

// What the server is for: a second copy attached at the same time sees the first one's
// committed change.
void tst_NetworkMode::twoCopiesWorkOnOneDatabase() {
    TestDb db;
    TDM first(creds_);
    TDM second(creds_);
    first.connect(server_->connectionName(db.path()));
    second.connect(server_->connectionName(db.path()));

    first.unitOfWork([](UnitOfWork& u) {
        u.exec(QStringLiteral("update SETT set NUMP = :N where KOD = 1"), {{"N", 4711}});
    });
    second.reopenSett();
    QCOMPARE(second.sett().value("NUMP").toInt(), 4711);
}

void tst_NetworkMode::wrongPasswordIsRefused() {
    TestDb db;
    DbCredentials wrong = creds_;
    wrong.password += QStringLiteral("-wrong");
    TDM tdm(wrong);
    try {
        tdm.connect(server_->connectionName(db.path()));
        QFAIL("a wrong password was accepted");
    } catch (const fb::DbError& e) {
        QCOMPARE(e.kind(), fb::ErrorKind::ConnectFailed);
    }
    QVERIFY(!tdm.isConnected());
}

// A server that goes away under a working copy: the next command fails with a lost
// connection, which callers tell apart from a refused or conflicting change.
void tst_NetworkMode::serverGoneIsALostConnection() {
    TestDb db;
    FbServer own(creds_.password);
    QString error;
    QVERIFY2(own.start(&error), qPrintable(error));
    TDM tdm(creds_);
    tdm.connect(own.connectionName(db.path()));
    tdm.reopenSett();
    own.stop();
    try {
        tdm.reopenSett();
        QFAIL("the server is gone");
    } catch (const fb::DbError& e) {
        QCOMPARE(e.kind(), fb::ErrorKind::ConnectionLost);
    }
}

QTEST_GUILESS_MAIN(tst_NetworkMode)
#include "tst_network_mode.moc"
