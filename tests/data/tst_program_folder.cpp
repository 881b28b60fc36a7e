// Where the program keeps its working files, and the user's data folder made ready on first
// start of an installed program.
#include "data/config/connection_file.h"
#include "data/config/program_folder.h"
#include "data/db_credentials.h"
#include "data/engine_lock_folder.h"
#include "tools/folder_setup.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include "tests/support/file_bytes.h"

class TstProgramFolder : public QObject {
    Q_OBJECT

  private slots:
    void choice_data();
    void choice();
    void firstStartFillsTheDataFolder();
    void administratorsFilesSeedTheDataFolder();
    void dataFolderThatCannotBeMade();
    void ownEngineLockFolder_data();
    void ownEngineLockFolder();
};

namespace {

// An installed program folder: the templates, read-only as a package leaves them.
QString installedFolder(const QTemporaryDir& tmp) {
    const QString dir = tmp.path() + "/lib/korvel/";
    writeFile(dir + "Resources/ko-1.rtf", "{\\rtf1 order}");
    writeFile(dir + "Resources/extra/kvitb.rtf", "{\\rtf1 receipt}");
    QFile::setPermissions(dir + "Resources/ko-1.rtf",
                          QFileDevice::ReadOwner | QFileDevice::ReadOther);
    writeFile(dir + "Help/index.html", "<html></html>");
    writeFile(dir + kInstalledMarker, "");
    return dir;
}

}  // namespace

void TstProgramFolder::choice_data() {
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("userData");
    QTest::newRow("writable: the program's own folder") << true << false << false;
    QTest::newRow("read-only: the data folder") << false << false << true;
    QTest::newRow("marked as installed: the data folder") << true << true << true;
}

void TstProgramFolder::choice() {
    QFETCH(bool, writable);
    QFETCH(bool, marked);
    QFETCH(bool, userData);
    if (!writable && geteuid() == 0)
        QSKIP("root writes into a read-only folder");
    QTemporaryDir tmp;
    const QString program = tmp.path() + "/program";
    QVERIFY(QDir().mkpath(program));
    if (marked)
        writeFile(program + "/" + kInstalledMarker, "");
    if (!writable)
        QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    const ProgramFolder folder = chooseProgramFolder(program, tmp.path() + "/data");
    QFile::setPermissions(program,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(folder.userData, userData);
    QCOMPARE(folder.path, userData ? tmp.path() + "/data/" : program + "/");
}

// First start: templates copied and editable, the installed guide linked, a local Connection
// and a new database; the second start changes nothing and keeps what the staff edited.
void TstProgramFolder::firstStartFillsTheDataFolder() {
    QTemporaryDir tmp;
    const QString install = installedFolder(tmp);
    const QString data = tmp.path() + "/home/.local/share/Korvel/";
    QVERIFY(QDir().mkpath(data));  // as an earlier version made it, open to everyone
    QVERIFY(QFile::setPermissions(
        data, QFile::permissions(data) | QFileDevice::ReadOther | QFileDevice::ExeOther));

    const FolderSetup first = prepareUserDataFolder(install, data, CreateDatabase::LocalOnly);
    QVERIFY2(first.ready(), qPrintable(first.message));
    QVERIFY(first.databaseCreated);
    QCOMPARE(readFile(data + "Resources/extra/kvitb.rtf"), QByteArray("{\\rtf1 receipt}"));
    QVERIFY(QFileInfo(data + "Resources/ko-1.rtf").isWritable());
    QCOMPARE(QFileInfo(data + "Help").symLinkTarget(),
             QFileInfo(install + "Help").absoluteFilePath());
    QVERIFY(QFileInfo::exists(data + "Help/index.html"));
    const ConnectionSettings connection = readConnectionFile(data);
    QVERIFY2(connection.ok(), qPrintable(connection.message));
    QCOMPARE(connection.databaseName, data + "KORVEL.FDB");
    QVERIFY(!QFileInfo::exists(install + "Connection"));
    // Export/ and Backup/ go below it: the owners' personal data stays the user's.
    QCOMPARE(QFile::permissions(data) &
                 ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    writeFile(data + "Resources/ko-1.rtf", "{\\rtf1 edited}");
    const FolderSetup second = prepareUserDataFolder(install, data, CreateDatabase::LocalOnly);
    QVERIFY(second.ready());
    QVERIFY(!second.databaseCreated);
    QVERIFY(second.done.isEmpty());
    QCOMPARE(readFile(data + "Resources/ko-1.rtf"), QByteArray("{\\rtf1 edited}"));
}

// A workplace of a server: the administrator's Connection and korvel.ini left in the program
// folder become the user's; no local database is made for a server.
void TstProgramFolder::administratorsFilesSeedTheDataFolder() {
    QTemporaryDir tmp;
    const QString install = installedFolder(tmp);
    QVERIFY(
        writeConnectionFile(install, "server", "10.0.0.2", "/var/lib/korvel/KORVEL.FDB").isEmpty());
    writeFile(install + "korvel.ini", "[Database]\nPassword=s3cret, with comma\n");
    const QString data = tmp.path() + "/data/";

    const FolderSetup setup = prepareUserDataFolder(install, data, CreateDatabase::LocalOnly);
    QVERIFY2(setup.ready(), qPrintable(setup.message));
    QVERIFY(!setup.databaseCreated);
    QVERIFY(!QFileInfo::exists(data + "KORVEL.FDB"));
    QCOMPARE(readConnectionFile(data).ipadr, QString("10.0.0.2"));
    QCOMPARE(loadDbCredentials(data).password, QString("s3cret, with comma"));
    const QFileDevice::Permissions mode = QFile::permissions(data + "korvel.ini");
    QVERIFY(mode.testFlag(QFileDevice::ReadOwner));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    QVERIFY(!(mode & others));
}

void TstProgramFolder::dataFolderThatCannotBeMade() {
    QTemporaryDir tmp;
    const QString install = installedFolder(tmp);
    writeFile(tmp.path() + "/plain-file", "x");
    const FolderSetup setup = prepareUserDataFolder(install, tmp.path() + "/plain-file/Korvel/",
                                                    CreateDatabase::LocalOnly);
    QCOMPARE(setup.status, FolderSetup::Status::Failed);
    QVERIFY(setup.message.contains("plain-file"));
}

void TstProgramFolder::ownEngineLockFolder_data() {
    QTest::addColumn<QString>("database");  // "@" is the data folder
    QTest::addColumn<bool>("own");
    QTest::newRow("the data folder's file") << "@KORVEL.FDB" << true;
    QTest::newRow("in a folder of it") << "@base/KORVEL.FDB" << true;
    QTest::newRow("a shared file elsewhere") << "@../../shared/KORVEL.FDB" << false;
    QTest::newRow("a folder of a similar name") << "@../Korvel2/KORVEL.FDB" << false;
    QTest::newRow("through a link out of it") << "@outside/KORVEL.FDB" << false;
}

// The engine's locks move to the user's folder only for a file no other account can open:
// where accounts share a file their engines must meet in one lock folder.
void TstProgramFolder::ownEngineLockFolder() {
    QFETCH(QString, database);
    QFETCH(bool, own);
    QTemporaryDir tmp;
    const QString data = tmp.path() + "/home/Korvel/";
    QVERIFY(QDir().mkpath(data + "base"));
    QVERIFY(QDir().mkpath(tmp.path() + "/shared"));
    QVERIFY(QFile::link(tmp.path() + "/shared", data + "outside"));

    const QString lockFolder = ::ownEngineLockFolder(database.replace("@", data), data);
    QCOMPARE(lockFolder, own ? data + ".engine-lock" : QString());
}

QTEST_GUILESS_MAIN(TstProgramFolder)
#include "tst_program_folder.moc"
