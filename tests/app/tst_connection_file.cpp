/*
 * Checks that the Connection file reader and writer agree with the file that office editors
 * produce. That file has six Windows-1251 lines ending in CR LF: three comments, then the mode,
 * the server address and the database path. A table-driven test writes such a file into a
 * temporary program folder and may create a database file beside it. It then compares the reader's
 * status, message and combined database name. A second test writes through the program's writer,
 * checks the bytes, reads them back, and shows that a refused write keeps the earlier file.
 */
#include "app/connection_file.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using Status = ConnectionSettings::Status;
// Registers the status enum with Qt's meta-type system so it can be a data-table column and be
// fetched by QFETCH.
Q_DECLARE_METATYPE(ConnectionSettings::Status)

namespace {

// The first three lines of every row's file; the reader takes its data from the three that follow,
// so a row with two data lines gives a five-line file.
const QStringList kComments = {"// режим", "// адрес", "// путь"};

// Writes the file as the office's editors do: Windows-1251, CR LF.
void writeConnection(const QString& dir, const QStringList& lines) {
    QFile f(dir + "Connection");
    QVERIFY(f.open(QIODevice::WriteOnly));
    QStringEncoder encode("windows-1251");
    // The trailing CR LF ends the last line like the others; an empty list never gets here, since
    // the caller then writes no file.
    f.write(encode(lines.join("\r\n") + "\r\n"));
}

void touch(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

}  // namespace

class TstConnectionFile : public QObject {
    Q_OBJECT
  private slots:
    void read_data();
    void read();
    void writtenFileReadsBack();
};

// "@" in a path or a name stands for the program folder of the run.
void TstConnectionFile::read_data() {
    QTest::addColumn<QStringList>("lines");  // empty: no Connection file at all
    QTest::addColumn<QString>("existing");   // file created in the program folder
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("databaseName");
    QTest::addColumn<QString>("message");

    QTest::newRow("LocalPath between blanks")
        << (kComments + QStringList{"local", "127.0.0.1", "  LocalPath  "}) << "KORVEL.FDB"
        << Status::Ok << "@KORVEL.FDB"
        << "";
    QTest::newRow("lower-case localpath is a file name")
        << (kComments + QStringList{"local", "127.0.0.1", "localpath"}) << "KORVEL.FDB"
        << Status::DatabaseMissing << "@localpath"
        << "Файл базы не найден: localpath";
    QTest::newRow("lower-case localpath found beside the program")
        << (kComments + QStringList{"local", "127.0.0.1", "localpath"}) << "localpath" << Status::Ok
        << "@localpath"
        << "";
    // Mode is trimmed and read without regard to case, a local mode drops the address, and a
    // seventh line is ignored.
    QTest::newRow("LOCAL with a blank is local")
        << (kComments + QStringList{"LOCAL ", "10.1.1.1", "LocalPath", "extra line"})
        << "KORVEL.FDB" << Status::Ok << "@KORVEL.FDB"
        << "";
    // An empty mode counts as a server, so the address and a colon are put in front of the path.
    QTest::newRow("empty mode line means a server")
        << (kComments + QStringList{"", "10.1.1.1", "LocalPath"}) << "KORVEL.FDB" << Status::Ok
        << "10.1.1.1:@KORVEL.FDB"
        << "";
    QTest::newRow("Cyrillic path in the ANSI code page")
        << (kComments + QStringList{"local", "", "@База ГСК.fdb"}) << "База ГСК.fdb" << Status::Ok
        << "@База ГСК.fdb"
        << "";
    // The existence check fails this row, yet the combined name is still filled in.
    QTest::newRow("server path must exist on this machine too")
        << (kComments + QStringList{"server", "192.168.0.5", "D:\\Base\\DATA.FDB"}) << ""
        << Status::DatabaseMissing << "192.168.0.5:D:\\Base\\DATA.FDB"
        << "Файл базы не найден: D:\\Base\\DATA.FDB";
    QTest::newRow("no Connection file")
        << QStringList{} << "KORVEL.FDB" << Status::FileMissing << ""
        << "Не найден файл Connection!";
    QTest::newRow("five lines") << (kComments + QStringList{"local", "127.0.0.1"}) << "KORVEL.FDB"
                                << Status::Unreadable << ""
                                << "Файл Connection повреждён: ожидается шесть строк.";
}

void TstConnectionFile::read() {
    QFETCH(QStringList, lines);
    QFETCH(QString, existing);
    QFETCH(Status, status);
    QFETCH(QString, databaseName);
    QFETCH(QString, message);

    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/";
    // Every "@" becomes the temporary folder with its trailing slash, so "@KORVEL.FDB" turns into
    // a full path inside it.
    for (QString& line : lines)
        line.replace("@", dir);
    if (!lines.isEmpty())
        writeConnection(dir, lines);
    if (!existing.isEmpty())
        touch(dir + existing);

    const ConnectionSettings s = readConnectionFile(dir);
    QCOMPARE(s.status, status);
    QCOMPARE(s.message, message);
    QCOMPARE(s.databaseName, databaseName.replace("@", dir));
}

void TstConnectionFile::writtenFileReadsBack() {
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/";
    touch(dir + "Основная.fdb");
    // The writer returns an empty string on success and error text otherwise; the database file is
    // touched first so that the read-back below reports Ok.
    QCOMPARE(writeConnectionFile(dir, "server", "127.0.0.1", dir + "Основная.fdb"), QString());

    QFile f(dir + "Connection");
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QStringEncoder encode("windows-1251");
    const QByteArray firstLine =
        encode("//4я строка - версия программы: local или server (локальная или сетевая)\r\n");
    QVERIFY(bytes.startsWith(firstLine));
    QVERIFY(bytes.endsWith(QByteArray(encode("Основная.fdb\r\n"))));
    QCOMPARE(bytes.count("\r\n"), 6);

    const ConnectionSettings s = readConnectionFile(dir);
    QCOMPARE(s.status, Status::Ok);
    QCOMPARE(s.vers, QString("server"));
    QCOMPARE(s.databaseName, "127.0.0.1:" + dir + "Основная.fdb");

    // Text the code page cannot hold is refused, and the file stays as it was.
    QVERIFY(!writeConnectionFile(dir, "local", "", dir + "日本.fdb").isEmpty());
    // Only the mode is compared: "server" can only come from the first write.
    QCOMPARE(readConnectionFile(dir).vers, QString("server"));
}

QTEST_GUILESS_MAIN(TstConnectionFile)
#include "tst_connection_file.moc"
