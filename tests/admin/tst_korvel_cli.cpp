/*
 * Runs the korvel-cli tool as a separate process and checks its exit codes, output and the files
 * it leaves. initdb makes a database and a connection file in a folder and refuses a second time;
 * backup then copies the database into a folder under Backup. Missing or wrong arguments, or no
 * connection file, end with code 2 and text on standard error, with no Backup folder made. A last
 * test, run only as root, has the account nobody run initdb and backup after this process has
 * already used the engine.
 */
#include <pwd.h>
#include <unistd.h>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include "data/config/connection_file.h"
#include "data/tdm.h"
#include "tests/support/test_db.h"
#include "tests/support/tool_run.h"

// korvel-cli as a schedule runs it: a new program folder's database, then copies of it.
class TstKorvelCli : public QObject {
    Q_OBJECT

  private slots:
    void initdbThenBackup();
    void withoutConnectionFile_data();
    void withoutConnectionFile();
    void anotherAccountWorksLocally();
};

namespace {

// runTool gives the exit code and the text of standard output and standard error.
ToolRun cli(const QStringList& args) {
    return runTool(QStringLiteral("korvel-cli"), args);
}

}  // namespace

void TstKorvelCli::initdbThenBackup() {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    const ToolRun created = cli({"initdb", "--dir", dir.path()});
    QVERIFY2(created.exitCode == 0, qPrintable(created.err));
    QVERIFY(QFileInfo::exists(folder + "KORVEL.FDB"));
    const ConnectionSettings connection = readConnectionFile(folder);
    QVERIFY(connection.ok());
    // The connection file written by initdb names the local case.
    QCOMPARE(connection.vers, QString("local"));

    const ToolRun again = cli({"initdb", "--dir", dir.path()});
    // Exit code 1: initdb does not write over a database already in the folder.
    QCOMPARE(again.exitCode, 1);  // never over an existing database

    const ToolRun backup = cli({"backup", "--dir", dir.path()});
    QVERIFY2(backup.exitCode == 0, qPrintable(backup.err));
    // One copy folder is made, and backup prints its name on standard output.
    const QStringList copies = QDir(folder + "Backup").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(copies.size(), 1);
    QVERIFY(backup.out.contains(copies.first()));
    TDM copy;
    copy.connect(folder + "Backup/" + copies.first() + "/KORVEL.FDB");
    copy.reopenSett();
    // The copy opens as a database whose settings row has KOD 1.
    QCOMPARE(copy.sett().value("KOD").toInt(), 1);
}

void TstKorvelCli::withoutConnectionFile_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("backup") << QStringList{"backup"} << 2;
    QTest::newRow("unknown command") << QStringList{"restore"} << 2;
    QTest::newRow("--dir without folder") << QStringList{"backup", "--dir"} << 2;
}

void TstKorvelCli::withoutConnectionFile() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    // The "--dir" row must keep "--dir" as its last argument, so no folder is appended to it.
    if (!args.endsWith("--dir"))
        args << "--dir" << dir.path();
    const ToolRun r = cli(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY(!r.err.isEmpty());
    // The failed run leaves no Backup folder.
    QVERIFY(!QFileInfo::exists(dir.path() + "/Backup"));
}

// The engine keeps its locks in one folder per machine, made by the first account that used
// it (here this test, which made a database first); an account that comes later still makes
// and copies its own local database.
void TstKorvelCli::anotherAccountWorksLocally() {
    const QString runuser = QStandardPaths::findExecutable("runuser");
    const passwd* entry = getpwnam("nobody");
    // Acting as another account needs root, the runuser tool and a nobody entry in the password
    // database.
    if (geteuid() != 0 || runuser.isEmpty() || !entry)
        QSKIP("needs root, runuser and the account nobody to act as another account");
    // getpwnam returns storage that a later look-up may overwrite, so uid and gid are copied out
    // at once.
    const uid_t uid = entry->pw_uid;  // the entry is overwritten by the engine's next look-up
    const gid_t gid = entry->pw_gid;
    const TestDb first;
    QTemporaryDir tmp;
    // Other accounts get read and search rights on the temporary folder so nobody can reach the
    // home inside it.
    QVERIFY(QFile::setPermissions(tmp.path(), QFile::permissions(tmp.path()) |
                                                  QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString home = tmp.path() + "/home";
    QVERIFY(QDir().mkpath(home));
    // The home must belong to nobody for that account to write its database there.
    QCOMPARE(::chown(QFile::encodeName(home).constData(), uid, gid), 0);

    const auto asNobody = [&](const QString& command) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        // Without --dir, the tool works under the given HOME and XDG_DATA_HOME; the database is
        // then expected in home/Korvel.
        p.start(runuser, {"-u", "nobody", "--", "env", "HOME=" + home, "XDG_DATA_HOME=" + home,
                          KORVEL_BINARY_DIR "/bin/korvel-cli", command});
        // Waits up to two minutes; a timeout or abnormal exit gives -1 with the merged output for
        // the failure message.
        const bool ended = p.waitForFinished(120000);
        return qMakePair(ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                         QString::fromUtf8(p.readAll()));
    };
    const auto created = asNobody("initdb");
    QVERIFY2(created.first == 0, qPrintable(created.second));
    QVERIFY(QFileInfo::exists(home + "/Korvel/KORVEL.FDB"));
    const auto copied = asNobody("backup");
    QVERIFY2(copied.first == 0, qPrintable(copied.second));
}

QTEST_GUILESS_MAIN(TstKorvelCli)
#include "tst_korvel_cli.moc"
