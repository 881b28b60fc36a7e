#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include "app/connection_file.h"
#include "data/tdm.h"
#include "tests/support/tool_run.h"

// korvel-cli as a schedule runs it: a new program folder's database, then copies of it.
class TstKorvelCli : public QObject {
    Q_OBJECT

  private slots:
    void initdbThenBackup();
    void withoutConnectionFile_data();
    void withoutConnectionFile();
};

namespace {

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
    QCOMPARE(connection.vers, QString("local"));

    const ToolRun again = cli({"initdb", "--dir", dir.path()});
    QCOMPARE(again.exitCode, 1);  // never over an existing database

    const ToolRun backup = cli({"backup", "--dir", dir.path()});
    QVERIFY2(backup.exitCode == 0, qPrintable(backup.err));
    const QStringList copies = QDir(folder + "Backup").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(copies.size(), 1);
    QVERIFY(backup.out.contains(copies.first()));
    TDM copy;
    copy.connect(folder + "Backup/" + copies.first() + "/KORVEL.FDB");
    copy.reopenSett();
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
    if (!args.endsWith("--dir"))
        args << "--dir" << dir.path();
    const ToolRun r = cli(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY(!r.err.isEmpty());
    QVERIFY(!QFileInfo::exists(dir.path() + "/Backup"));
}

QTEST_GUILESS_MAIN(TstKorvelCli)
#include "tst_korvel_cli.moc"
