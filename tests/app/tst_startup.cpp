/*
 * Tests Startup, the program's start-up, which runs in two stages: beforeLogin reads the program
 * folder and connects, and afterLogin reads what the session needs after the login. Each stage
 * returns a Next value that says whether to proceed, stop or end the program, together with an
 * outcome message. Each test builds a ProgramDir and optionally writes a Connection file into it
 * that names a TestDb base. It then gives a Startup a TDM, a FixedClock and the folder path.
 * afterLogin is called here only after beforeLogin has returned Proceed on the same Startup.
 */
#include "app/startup.h"
#include "data/config/local_prefs.h"
#include "data/tdm.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_dir.h"
#include "tests/support/scripted_seams.h"
#include "tests/support/test_db.h"

#include <sys/stat.h>
#include <QFile>
#include <QtTest>

// Needed so that Startup::Next can be a QTest data column and be read back with QFETCH in
// failureBeforeLogin.
Q_DECLARE_METATYPE(Startup::Next)

class TstStartup : public QObject {
    Q_OBJECT
  private slots:
    void connectsAndOffersDefaultAdmin();
    void afterLoginTakesTheMonthAndDisplayMode();
    void failureBeforeLogin_data();
    void failureBeforeLogin();
    void warnsOfAPasswordOthersCanRead_data();
    void warnsOfAPasswordOthersCanRead();
};

// With a good Connection file the first stage connects the TDM, shows no message and offers the
// built-in admin. The connection it used names the test base.
void TstStartup::connectsAndOffersDefaultAdmin() {
    TestDb db;
    ProgramDir dir;
    dir.writeConnection(db.path());
    TDM tdm;
    FixedClock clock;

    Startup startup(tdm, clock, dir.path());
    const Startup::BeforeLogin r = startup.beforeLogin();
    QCOMPARE(r.next, Startup::Next::Proceed);
    QVERIFY(!r.outcome.hasMessage());
    QVERIFY(r.offerDefaultAdmin);
    QVERIFY(tdm.isConnected());
    QCOMPARE(tdm.sett().value("KOD").toInt(), 1);
    QCOMPARE(startup.connection().databaseName, db.path());
}

void TstStartup::afterLoginTakesTheMonthAndDisplayMode() {
    TestDb db;
    ProgramDir dir;
    dir.writeConnection(db.path());
    TDM tdm;
    // The clock is fixed at 1 March 2024, 08:30, so the journal period must be the whole month of
    // that date with the time dropped: from midnight on 1 March to midnight on 1 April.
    FixedClock clock(QDateTime(QDate(2024, 3, 1), QTime(8, 30)));
    Startup startup(tdm, clock, dir.path());
    QCOMPARE(startup.beforeLogin().next, Startup::Next::Proceed);

    Startup::AfterLogin r = startup.afterLogin();
    QCOMPARE(r.next, Startup::Next::Proceed);
    QCOMPARE(r.journalPeriod.d1(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    QCOMPARE(r.journalPeriod.d2(), QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
    QCOMPARE(r.spot, 0);  // no korvel.ini: "в единицах"

    // A stored edinisha of 0 reads back as spot 1, so the stored flag and the spot are opposite
    // values; a second afterLogin on the same Startup reads korvel.ini again.
    QVERIFY(writeEdinisha(dir.path(), 0));
    r = startup.afterLogin();
    QCOMPARE(r.spot, 1);
}

void TstStartup::failureBeforeLogin_data() {
    QTest::addColumn<QString>("basePath");  // "@" is the program folder; empty: no file
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QString>("notADatabase");  // a file created with other content
    QTest::addColumn<Startup::Next>("next");
    QTest::addColumn<QString>("message");  // empty: any client message

    // A missing Connection file and a missing base both end the program with an Information
    // outcome. Five lines, or a named file that is not a database, stop with an Error. In the last
    // case any client message is accepted.
    QTest::newRow("no Connection file")
        << "" << 0 << "" << Startup::Next::EndProgram << "Не найден файл Connection!";
    QTest::newRow("no database file") << "@KORVEL.FDB" << 6 << "" << Startup::Next::EndProgram
                                      << "Файл базы не найден: @KORVEL.FDB";
    QTest::newRow("too few lines") << "@KORVEL.FDB" << 5 << "" << Startup::Next::Stop
                                   << "Файл Connection повреждён: ожидается шесть строк.";
    QTest::newRow("database refuses")
        << "@KORVEL.FDB" << 6 << "KORVEL.FDB" << Startup::Next::Stop << "";
}

void TstStartup::failureBeforeLogin() {
    QFETCH(QString, basePath);
    QFETCH(int, lineCount);
    QFETCH(QString, notADatabase);
    QFETCH(Startup::Next, next);
    QFETCH(QString, message);

    ProgramDir dir;
    // QString::replace changes basePath in place, so the "@" becomes the folder path, which ends
    // with a separator, before the file is written.
    if (lineCount > 0)
        dir.writeConnection(basePath.replace("@", dir.path()), lineCount);
    // A real file that is not a database, so the engine finds the named base but refuses to open
    // it.
    if (!notADatabase.isEmpty()) {
        QFile f(dir.path() + notADatabase);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is not a database file\n");
    }
    TDM tdm;
    FixedClock clock;
    Startup startup(tdm, clock, dir.path());
    const Startup::BeforeLogin r = startup.beforeLogin();
    QCOMPARE(r.next, next);
    // Whatever the failure, no connection is left open.
    QVERIFY(!tdm.isConnected());
    QCOMPARE(r.outcome.kind,
             next == Startup::Next::Stop ? Outcome::Kind::Error : Outcome::Kind::Information);
    if (message.isEmpty())
        QVERIFY(!r.outcome.message.isEmpty());
    else
        QCOMPARE(r.outcome.message, message.replace("@", dir.path()));
}

void TstStartup::warnsOfAPasswordOthersCanRead_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("saved");  // the program wrote its display mode into it since
    QTest::addColumn<bool>("warned");
    const QByteArray password = "[Database]\nPassword=s3cret\n";
    // The warning comes only when the file holds a password and everyone can read it. A
    // group-readable file is not warned about, and the program's own write of the display mode
    // must not leave an owner-only file in a state that draws the warning.
    QTest::newRow("password, read by all") << password << 0644 << false << true;
    QTest::newRow("password, the owner's") << password << 0600 << false << false;
    QTest::newRow("password, a group's") << password << 0640 << false << false;
    QTest::newRow("the owner's, saved by the program") << password << 0600 << true << false;
    QTest::newRow("no password, read by all")
        << QByteArray("[Check]\nedinisha=0\n") << 0644 << false << false;
}

// Before anything else, even a start-up that ends at once.
void TstStartup::warnsOfAPasswordOthersCanRead() {
    QFETCH(QByteArray, ini);
    QFETCH(int, mode);
    QFETCH(bool, saved);
    QFETCH(bool, warned);
    ProgramDir dir;
    const QString file = dir.path() + "korvel.ini";
    writeFile(file, ini);
    // chmod sets the exact mode after writing, so the rows do not depend on the umask the file was
    // created with.
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0);
    if (saved)
        QVERIFY(writeEdinisha(dir.path(), 0));

    TDM tdm;
    FixedClock clock;
    Startup startup(tdm, clock, dir.path());
    const Startup::BeforeLogin r = startup.beforeLogin();
    QCOMPARE(r.next, Startup::Next::EndProgram);  // no Connection
    QCOMPARE(r.passwordFileWarning.kind, warned ? Outcome::Kind::Warning : Outcome::Kind::None);
    // The warning names the file by its full path.
    if (warned)
        QVERIFY(r.passwordFileWarning.message.contains(file));
}

// No widgets are needed, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TstStartup)
#include "tst_startup.moc"
