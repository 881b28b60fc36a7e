// scripts/server-setup against the tests' private server: everything but the package, the
// system service, owners and the firewall, which need root on a real server.
#include "data/config/connection_file.h"
#include "data/db_credentials.h"
#include "data/fb/attachment.h"
#include "data/fb/db_error.h"
#include "data/program_user.h"
#include "data/schema_upgrade.h"
#include "data/tdm.h"
#include "data/unit_of_work.h"
#include "tests/support/fb_server.h"
#include "tests/support/test_db.h"
#include "tests/support/tool_run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include "tests/support/file_bytes.h"

// Each slot runs the script as a separate bash process against an FbServer of its own, with every
// path under a temporary folder, so one test's server or files never reach another.
class TstServerSetup : public QObject {
    Q_OBJECT

  private slots:
    void preparesTheServer_data();
    void preparesTheServer();
    void dryRunChangesNothing();
    void refusesAPasswordItCannotStore();
    void programUserKeepsToTheRows_data();
    void programUserKeepsToTheRows();
    void programUserOpensNoOtherDatabase();
    void upgradeIsLeftToTheServer_data();
    void upgradeIsLeftToTheServer();
    void movesAnOlderInstallationOver();
};

namespace {

// SYSDBA's password when the server starts and the one the Debian-style file holds; the script
// must replace it unless a run leaves the password alone.
const QString kOldPassword = QStringLiteral("present-pw1");
// The password handed to the script through --password-file; the two strings differ so that each
// check can tell which one is in force.
const QString kNewPassword = QStringLiteral("office-pw-2");

// exitCode stays -1 when the script did not finish in time or did not exit normally, so every
// check for 0 or 1 fails.
struct ScriptRun {
    int exitCode = -1;
    QString output;
};

// Runs the script from the source tree under bash with the given options and waits at most 180
// seconds. On a timeout it returns at once with exitCode -1 and empty output.
ScriptRun serverSetup(const QStringList& args) {
    QProcess p;
    // Merged channels put stderr into output too, so the checks that no password appears cover
    // both streams.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"),
            QStringList{QStringLiteral(KORVEL_SOURCE_DIR "/scripts/server-setup")} + args);
    ScriptRun r;
    if (!p.waitForFinished(180000))
        return r;
    // After a crash exitCode() means nothing, so -1 stands in its place while the output is still
    // kept.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(p.readAll());
    return r;
}

// False when the file is missing; otherwise true only if no group or other read or write bit is
// set. Execute bits are not looked at.
bool privateToOwner(const QString& path) {
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    return QFileInfo::exists(path) && !(QFile::permissions(path) & others);
}

// The folders of one run: a system root with Debian's password file, the database folder
// and the folder for the workplaces.
struct Folders {
    // Every folder below lives in this one temporary directory, which is removed when Folders goes
    // out of scope.
    QTemporaryDir tmp;
    // Passed as --root, so the script writes its /etc files here.
    QString root() const { return tmp.path() + "/sys"; }
    QString data() const { return tmp.path() + "/data"; }
    QString workplace() const { return tmp.path() + "/workplace"; }
    // Kept outside root(), so the Debian file checks under root() never see it.
    QString passwordFile() const { return tmp.path() + "/new-password"; }

    QStringList args(const FbServer& server) const {
        return {"--root",          root(),
                "--server",        QString("127.0.0.1/%1").arg(server.port()),
                "--data-dir",      data(),
                "--workplace-dir", workplace(),
                "--address",       "10.0.0.2",
                "--password-file", passwordFile(),
                "--firebird-root", server.root(),
                "--bin",           KORVEL_BINARY_DIR "/bin"};
    }
    // Must run before the script: it writes the Debian-style SYSDBA.password with the old password
    // in quotes, and the new password file with a trailing newline.
    void prepare() const {
        writeFile(
            root() + "/etc/firebird/3.0/SYSDBA.password",
            "# Debian's file\nISC_USER=sysdba\nISC_PASSWORD=\"" + kOldPassword.toUtf8() + "\"\n");
        writeFile(passwordFile(), kNewPassword.toUtf8() + "\n");
    }
};

DbCredentials sysdba(const QString& password) {
    DbCredentials c;
    c.user = "SYSDBA";
    c.password = password;
    return c;
}

// Every file of the folder that holds the text.
QStringList filesHolding(const QString& folder, const QString& text) {
    // Looks only at plain files directly in the folder, not in subfolders, and matches the UTF-8
    // bytes of the text.
    QStringList found;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        if (readFile(file.filePath()).contains(text.toUtf8()))
            found << file.fileName();
    return found;
}

// A server prepared by the script with its defaults: a new database, the workplaces' files.
struct PreparedServer {
    // Starts with kOldPassword; after prepare() succeeds, SYSDBA's password is kNewPassword.
    FbServer server{kOldPassword};
    Folders f;
    // The path where the script makes the database by default; the tests attach to it through
    // name().
    QString db() const { return f.data() + "/KORVEL.FDB"; }
    QString name() const { return server.connectionName(db()); }
    // Reads the credentials the script wrote for the workplaces, i.e. the program's user and its
    // generated password.
    DbCredentials workplace() const { return loadDbCredentials(f.workplace() + "/"); }

    // Empty on success, else what went wrong.
    QString prepare() {
        // The server must run before the script, because the database is made through it.
        QString error;
        if (!server.start(&error))
            return error;
        f.prepare();
        const ScriptRun run = serverSetup(f.args(server));
        // A nonzero exit gives back the script's whole merged output as the error text.
        return run.exitCode == 0 ? QString() : run.output;
    }
};

}  // namespace

// Row two passes an existing TestDb file with --database; both rows expect the result at
// data/KORVEL.FDB.
void TstServerSetup::preparesTheServer_data() {
    QTest::addColumn<bool>("officeFile");
    QTest::newRow("new database") << false;
    QTest::newRow("the office's existing file") << true;
}

// The database made through the server, SYSDBA's password changed and written where the
// workplaces and the daily copy read it, the units rendered; the copy then works as the
// timer runs it, and a second run keeps what is there.
void TstServerSetup::preparesTheServer() {
    QFETCH(bool, officeFile);
    FbServer server(kOldPassword);
    QString error;
    // If the server cannot start, the message it gives explains the failure.
    QVERIFY2(server.start(&error), qPrintable(error));
    Folders f;
    f.prepare();
    QStringList args = f.args(server);
    TestDb office;
    if (officeFile)
        args << "--database" << office.path();

    const ScriptRun run = serverSetup(args);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    // Neither password may show in the output, whichever one the script handled.
    QVERIFY2(!run.output.contains(kNewPassword) && !run.output.contains(kOldPassword),
             qPrintable(run.output));

    const QString db = f.data() + "/KORVEL.FDB";
    QVERIFY(QFileInfo::exists(db));
    // The new password attaches, and SETT holds the KOD of 1 in both data rows.
    TDM tdm(sysdba(kNewPassword));
    tdm.connect(server.connectionName(db));
    tdm.reopenSett();
    QCOMPARE(tdm.sett().value("KOD").toInt(), 1);
    tdm.disconnect();
    TDM old(sysdba(kOldPassword));
    // The old password is refused, which shows the script changed SYSDBA's password on the server
    // itself.
    QVERIFY_THROWS_EXCEPTION(fb::DbError, old.connect(server.connectionName(db)));
    QVERIFY(
        readFile(f.root() + "/etc/firebird/3.0/SYSDBA.password").contains(kNewPassword.toUtf8()));

    const QString workplace = f.workplace() + "/";
    // The workplaces attach as the program's user; SYSDBA's password stays on the server.
    const DbCredentials program = loadDbCredentials(workplace);
    // The workplaces get the program's user, not SYSDBA, with a generated password of at least 16
    // characters that the output never shows.
    QCOMPARE(program.user, QString::fromLatin1(kProgramDbUser));
    QVERIFY(program.password.size() >= 16);
    QVERIFY(!run.output.contains(program.password));
    QCOMPARE(filesHolding(f.workplace(), kNewPassword), QStringList());
    QCOMPARE(filesHolding(f.workplace(), kOldPassword), QStringList());
    // The program user's password file beside SYSDBA.password must not be readable by group or
    // others.
    QVERIFY(privateToOwner(f.root() + "/etc/firebird/3.0/KORVEL.password"));
    TDM atWorkplace(program);
    atWorkplace.connect(server.connectionName(db));
    atWorkplace.reopenSett();
    QCOMPARE(atWorkplace.sett().value("KOD").toInt(), 1);
    atWorkplace.disconnect();
    QVERIFY(privateToOwner(workplace + "korvel.ini"));
    QVERIFY(privateToOwner(f.data() + "/korvel.ini"));
    // Entries 3 to 5 are the connection kind, the --address given and the database path on the
    // server; the optional is dereferenced, so a missing file fails the test by crashing.
    const QStringList lines = *readConnectionLines(workplace);
    QCOMPARE(lines.mid(3, 3), (QStringList{"server", "10.0.0.2", db}));

    // The daily copy as the timer starts it.
    const QString service = readFile(f.root() + "/etc/systemd/system/korvel-backup.service");
    // The unit runs korvel-cli from --bin with --dir set to the data folder, and the timer fires
    // daily at 23:30.
    QVERIFY(service.contains("ExecStart=" KORVEL_BINARY_DIR "/bin/korvel-cli backup --dir " +
                             f.data()));
    QVERIFY(readFile(f.root() + "/etc/systemd/system/korvel-backup.timer")
                .contains("OnCalendar=*-*-* 23:30:00"));
    // Running the same command as the timer must leave exactly one folder under Backup.
    const ToolRun backup = runTool("korvel-cli", {"backup", "--dir", f.data()});
    QVERIFY2(backup.exitCode == 0, qPrintable(backup.err));
    QCOMPARE(QDir(f.data() + "/Backup").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);

    // systemd-analyze is optional: without it the units' syntax is not verified.
    const QString analyze = QStandardPaths::findExecutable("systemd-analyze");
    if (!analyze.isEmpty()) {
        QProcess verify;
        verify.setProcessChannelMode(QProcess::MergedChannels);
        verify.start(analyze, {"verify", f.root() + "/etc/systemd/system/korvel-backup.service",
                               f.root() + "/etc/systemd/system/korvel-backup.timer"});
        QVERIFY(verify.waitForFinished(60000));
        QVERIFY2(verify.exitCode() == 0, verify.readAll().constData());
    }

    // A re-run without a password option keeps the database and the password the
    // workplaces hold.
    QStringList rerun = f.args(server);
    // Removes the option together with its value (two entries), so this run has no password
    // option.
    rerun.remove(rerun.indexOf("--password-file"), 2);
    const ScriptRun again = serverSetup(rerun);
    QVERIFY2(again.exitCode == 0, qPrintable(again.output));
    // On the re-run the script reports the existing database and keeps it; SYSDBA and the
    // workplaces both still attach with the passwords from the first run.
    QVERIFY(again.output.contains("Database " + db + " exists; kept as it is"));
    QVERIFY2(!again.output.contains(kNewPassword), qPrintable(again.output));
    QCOMPARE(loadDbCredentials(workplace).password, program.password);
    TDM still(sysdba(kNewPassword));
    still.connect(server.connectionName(db));
    still.disconnect();
    TDM stillAtWorkplace(program);
    stillAtWorkplace.connect(server.connectionName(db));
    stillAtWorkplace.disconnect();

    // --new-password renews the workplaces' password too: their old files stop working.
    const ScriptRun renewed = serverSetup(rerun << "--new-password");
    QVERIFY2(renewed.exitCode == 0, qPrintable(renewed.output));
    const DbCredentials renewedProgram = loadDbCredentials(workplace);
    QVERIFY(renewedProgram.password != program.password);
    TDM oldFile(program);
    // The credentials read before this run are refused, so the server password really changed and
    // not only the file.
    QVERIFY_THROWS_EXCEPTION(fb::DbError, oldFile.connect(server.connectionName(db)));
    TDM newFile(renewedProgram);
    newFile.connect(server.connectionName(db));
}

// Without --root or a server, --dry-run only prints what it would run. The temporary folder
// staying empty shows that not even the data or workplace folders were made, and the password
// given on the command line is not echoed either.
void TstServerSetup::dryRunChangesNothing() {
    QTemporaryDir tmp;
    const ScriptRun run =
        serverSetup({"--dry-run", "--address", "10.0.0.2", "--data-dir", tmp.path() + "/data",
                     "--workplace-dir", tmp.path() + "/workplace", "--password", kNewPassword});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY(run.output.contains("would run: systemctl enable --now korvel-backup.timer"));
    QVERIFY(!run.output.contains(kNewPassword));
    QVERIFY(QDir(tmp.path()).isEmpty());
}

void TstServerSetup::refusesAPasswordItCannotStore() {
    QTemporaryDir tmp;
    // A password with single quotes and a semicolon must end in exit code 1 with a message naming
    // the password, before anything is made, even under --dry-run.
    const ScriptRun run = serverSetup({"--dry-run", "--address", "10.0.0.2", "--data-dir",
                                       tmp.path() + "/data", "--password", "it's'; drop"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.output.contains("password"));
    QVERIFY(QDir(tmp.path()).isEmpty());
}

// Each row is a statement the program's user must be refused; PLG$SRP is where the Firebird server
// keeps its SRP users.
void TstServerSetup::programUserKeepsToTheRows_data() {
    QTest::addColumn<QString>("statement");
    QTest::newRow("a user of the server") << "create user INTRUDER password 'intruder-pw'";
    QTest::newRow("the administrator's role") << "grant RDB$ADMIN to KORVEL";
    QTest::newRow("a new table") << "create table INTRUDER (X integer)";
    QTest::newRow("a table dropped") << "drop table GAR";
    QTest::newRow("a column changed") << "alter table GAR add INTRUDER integer";
    QTest::newRow("the server's users read") << "select count(*) from PLG$SRP";
}

// The workplaces' user reads and writes rows and nothing more.
void TstServerSetup::programUserKeepsToTheRows() {
    QFETCH(QString, statement);
    PreparedServer s;
    const QString failed = s.prepare();
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // A bare attachment as the workplaces' user, without TDM, so only the server's grants decide.
    const auto att = fb::Attachment::connect(s.workplace().connectionParams(s.name()));
    QVERIFY_THROWS_EXCEPTION(fb::DbError, att->executeImmediate(statement));
    QVERIFY(!att->userIsAdministrator());
    // A row write still succeeds after the refused statement, so the user is limited, not locked
    // out.
    att->executeImmediate("update SETT set NUMP = NUMP + 1");
}

void TstServerSetup::programUserOpensNoOtherDatabase() {
    PreparedServer s;
    const QString failed = s.prepare();
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // Another database on the same server: the program's user cannot attach to it.
    TestDb other;
    QVERIFY_THROWS_EXCEPTION(fb::DbError, fb::Attachment::connect(s.workplace().connectionParams(
                                              s.server.connectionName(other.path()))));
    // SYSDBA, whose users those are, still may.
    fb::Attachment::connect(
        sysdba(kNewPassword).connectionParams(s.server.connectionName(other.path())));
}

// A file that needs a change of structure: the workplace says what to run on the server and
// changes nothing; the upgrade run there by SYSDBA mends it.
void TstServerSetup::upgradeIsLeftToTheServer_data() {
    // SYSDBA runs the removal statements. present must then count 0, and use is what the workplace
    // runs once the upgrade has put the object back.
    QTest::addColumn<QStringList>("removal");
    QTest::addColumn<QString>("present");  // counts 1 when the object is there
    QTest::addColumn<QString>("use");      // what the workplace then does with it
    QTest::newRow("a table") << QStringList{"drop table POISK"}
                             << "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = "
                                "'POISK'"
                             << "insert into POISK (KOD_GAR) values (1)";
    // The journal's trigger of the table watches the column: it goes first.
    QTest::newRow("a column") << QStringList{"drop trigger JRN_NACHISL",
                                             "alter table NACHISL drop KOD_PAKET"}
                              << "select count(*) from RDB$RELATION_FIELDS where "
                                 "RDB$RELATION_NAME = 'NACHISL' and RDB$FIELD_NAME = 'KOD_PAKET'"
                              << "update NACHISL set KOD_PAKET = null where KOD = -1";
    // The workplaces do not work without the whole change journal; the trigger put back
    // writes the workplace's entry.
    QTest::newRow("a journal trigger switched off")
        << QStringList{"alter trigger JRN_PLATEZ inactive"}
        << "select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'JRN_PLATEZ' and "
           "RDB$TRIGGER_INACTIVE = 0"
        << "insert into PLATEZ (KOD, KOD_GAR, SUMMA) values (-5, -1, 10)";
}

// The workplace's connect must throw the upgrade message and change nothing. korvel-initdb
// --upgrade, run as SYSDBA, must then restore the object so that the workplace can attach and run
// use.
void TstServerSetup::upgradeIsLeftToTheServer() {
    QFETCH(QStringList, removal);
    QFETCH(QString, present);
    QFETCH(QString, use);
    PreparedServer s;
    const QString failed = s.prepare();
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const DbCredentials admin = sysdba(kNewPassword);
    {
        const auto att = fb::Attachment::connect(admin.connectionParams(s.name()));
        for (const QString& sql : removal)
            att->executeImmediate(sql);
    }

    TDM workplace(s.workplace());
    try {
        workplace.connect(s.name());
        QFAIL("the workplace upgraded the file");
    } catch (const fb::DbError& e) {
        // The message is kUpgradeOnServerMessage with the database path put in for %1.
        QCOMPARE(e.message(), QString::fromUtf8(kUpgradeOnServerMessage).arg(s.db()));
        QVERIFY(e.message().contains("korvel-initdb --upgrade"));
    }
    {
        const auto check = fb::Attachment::connect(admin.connectionParams(s.name()));
        UnitOfWork read(*check, fb::TxMode::ReadOnly);
        // Still 0 after the refused connect, so the workplace did not repair the file itself.
        QCOMPARE(read.scalar(present).toInt(), 0);
    }
    // The administrator's upgrade makes the table anew and lets the workplaces use it.
    const ToolRun upgrade =
        runTool("korvel-initdb", {"--upgrade", s.name()},
                {"KORVEL_DB_USER=SYSDBA", "KORVEL_DB_PASSWORD=" + kNewPassword});
    QVERIFY2(upgrade.exitCode == 0, qPrintable(upgrade.err));
    workplace.connect(s.name());
    const qint64 entries = workplace.scalar("select count(*) from ZHURNAL").toLongLong();
    workplace.unitOfWork([&](UnitOfWork& u) { u.exec(use); });
    // Only the PLATEZ row checks the journal, because there the reactivated trigger must add
    // exactly one entry.
    if (use.startsWith("insert into PLATEZ"))
        QCOMPARE(workplace.scalar("select count(*) from ZHURNAL").toLongLong(), entries + 1);
}

// A server prepared before the workplaces had a user of their own: the next run keeps
// SYSDBA's password and the file and moves the workplaces over to the program's user.
void TstServerSetup::movesAnOlderInstallationOver() {
    FbServer server(kOldPassword);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    Folders f;
    // A SYSDBA.password whose header differs from Debian's, holding the old password.
    writeFile(f.root() + "/etc/firebird/3.0/SYSDBA.password",
              "# Password for firebird SYSDBA user (set by korvel's server-setup).\n"
              "ISC_USER=sysdba\nISC_PASSWORD=\"" +
                  kOldPassword.toUtf8() + "\"\n");
    TestDb office;
    // The data folder must exist before the office file is copied into it.
    QVERIFY(QDir().mkpath(f.data()));
    const QString db = f.data() + "/KORVEL.FDB";
    QVERIFY(QFile::copy(office.path(), db));
    writeFile(f.workplace() + "/korvel.ini",
              "[Database]\nUser=SYSDBA\nPassword=" + kOldPassword.toUtf8() + "\n");

    // No password option is given, so SYSDBA keeps kOldPassword, as the last connect checks.
    QStringList args = f.args(server);
    args.remove(args.indexOf("--password-file"), 2);
    const ScriptRun run = serverSetup(args);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY(run.output.contains("attach as KORVEL from now on"));

    const DbCredentials program = loadDbCredentials(f.workplace() + "/");
    QCOMPARE(program.user, QString::fromLatin1(kProgramDbUser));
    // The old SYSDBA password must be gone from every workplace file after the move.
    QCOMPARE(filesHolding(f.workplace(), kOldPassword), QStringList());
    TDM atWorkplace(program);
    atWorkplace.connect(server.connectionName(db));
    atWorkplace.reopenSett();
    TDM admin(sysdba(kOldPassword));
    admin.connect(server.connectionName(db));
}

QTEST_GUILESS_MAIN(TstServerSetup)
#include "tst_server_setup.moc"
