/*
 * Checks how readConnectionFile reads the six-line Connection file from a program folder: three
 * comment lines, then the mode, address and database path. Each row writes the file into a
 * temporary folder in one of several encodings and line endings, creates a database file where
 * asked, and checks the status, message and database name. A "@" in the data becomes that folder.
 * A second test writes the file with writeConnectionFile and reads it back. It also checks that
 * text Windows-1251 cannot hold is refused without touching the file.
 */
#include "data/config/connection_file.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using Status = ConnectionSettings::Status;
// Registering Status, and Format below, lets QTest carry them as data columns.
Q_DECLARE_METATYPE(ConnectionSettings::Status)

namespace {

// The three comment lines come first; each row adds the mode, address and path to make the six
// lines the reader expects.
const QStringList kComments = {"// режим", "// адрес", "// путь"};

// How an editor saved the file: the office's Windows-1251 or a Linux editor's UTF-8 (with
// or without a BOM), lines ended by CR LF or LF.
enum class Format { Ansi, AnsiLf, Utf8Lf, Utf8BomCrLf, Utf8BomLf };

// Writes a line ending after the last line too; Windows-1251 files get no BOM, and of the UTF-8
// formats only Utf8Lf goes without one.
void writeConnection(const QString& dir, const QStringList& lines, Format format) {
    QFile f(dir + "Connection");
    QVERIFY(f.open(QIODevice::WriteOnly));
    const bool crlf = format == Format::Ansi || format == Format::Utf8BomCrLf;
    const bool ansi = format == Format::Ansi || format == Format::AnsiLf;
    const QString text = lines.join(crlf ? "\r\n" : "\n") + (crlf ? "\r\n" : "\n");
    if (ansi) {
        QStringEncoder encode("windows-1251");
        f.write(encode(text));
        return;
    }
    if (format != Format::Utf8Lf)
        f.write("\xEF\xBB\xBF");
    f.write(text.toUtf8());
}

// Creates an empty file; these tests only need the database file to exist.
void touch(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

}  // namespace

Q_DECLARE_METATYPE(Format)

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
    QTest::addColumn<Format>("format");  // how the file was saved

    // Blanks around LocalPath are trimmed, and the keyword then names KORVEL.FDB in the program
    // folder.
    QTest::newRow("LocalPath between blanks")
        << (kComments + QStringList{"local", "127.0.0.1", "  LocalPath  "}) << "KORVEL.FDB"
        << Status::Ok << "@KORVEL.FDB"
        << "" << Format::Ansi;
    // The keyword is case-sensitive: lower-case localpath is taken as a file name and looked up
    // beside the program.
    QTest::newRow("lower-case localpath is a file name")
        << (kComments + QStringList{"local", "127.0.0.1", "localpath"}) << "KORVEL.FDB"
        << Status::DatabaseMissing << "@localpath"
        << "Файл базы не найден: localpath" << Format::Ansi;
    QTest::newRow("lower-case localpath found beside the program")
        << (kComments + QStringList{"local", "127.0.0.1", "localpath"}) << "localpath" << Status::Ok
        << "@localpath"
        << "" << Format::Ansi;
    // "LOCAL " with a blank still counts as local, and a line after the sixth is ignored.
    QTest::newRow("LOCAL with a blank is local")
        << (kComments + QStringList{"LOCAL ", "10.1.1.1", "LocalPath", "extra line"})
        << "KORVEL.FDB" << Status::Ok << "@KORVEL.FDB"
        << "" << Format::Ansi;
    // An empty mode is treated as a server: the address and a colon go before the path.
    QTest::newRow("empty mode line means a server")
        << (kComments + QStringList{"", "10.1.1.1", "LocalPath"}) << "KORVEL.FDB" << Status::Ok
        << "10.1.1.1:@KORVEL.FDB"
        << "" << Format::Ansi;
    QTest::newRow("Cyrillic path in the ANSI code page")
        << (kComments + QStringList{"local", "", "@База ГСК.fdb"}) << "База ГСК.fdb" << Status::Ok
        << "@База ГСК.fdb"
        << "" << Format::Ansi;
    // The path must exist on this machine even for a server, so a path absent here gives
    // DatabaseMissing.
    QTest::newRow("server path must exist on this machine too")
        << (kComments + QStringList{"server", "192.168.0.5", "D:\\Base\\DATA.FDB"}) << ""
        << Status::DatabaseMissing << "192.168.0.5:D:\\Base\\DATA.FDB"
        << "Файл базы не найден: D:\\Base\\DATA.FDB" << Format::Ansi;
    QTest::newRow("no Connection file")
        << QStringList{} << "KORVEL.FDB" << Status::FileMissing << ""
        << "Не найден файл Connection!" << Format::Ansi;
    // Fewer than six lines is Unreadable, and no database name is set.
    QTest::newRow("five lines") << (kComments + QStringList{"local", "127.0.0.1"}) << "KORVEL.FDB"
                                << Status::Unreadable << ""
                                << "Файл Connection повреждён: ожидается шесть строк."
                                << Format::Ansi;
    // Written by a Linux editor: UTF-8, with or without a BOM, LF or CR LF.
    QTest::newRow("UTF-8 without BOM, LF")
        << (kComments + QStringList{"local", "", "@База ГСК.fdb"}) << "База ГСК.fdb" << Status::Ok
        << "@База ГСК.fdb"
        << "" << Format::Utf8Lf;
    QTest::newRow("UTF-8 with BOM, CR LF")
        << (kComments + QStringList{"server", "10.0.0.2", "@Ёлочка.fdb"}) << "Ёлочка.fdb"
        << Status::Ok << "10.0.0.2:@Ёлочка.fdb"
        << "" << Format::Utf8BomCrLf;
    // The message names the file as it is written in the Connection file, without the folder in
    // front.
    QTest::newRow("UTF-8 with BOM, LF, missing file named as written")
        << (kComments + QStringList{"local", "", "Архив.fdb"}) << "" << Status::DatabaseMissing
        << "@Архив.fdb"
        << "Файл базы не найден: Архив.fdb" << Format::Utf8BomLf;
    QTest::newRow("Windows-1251, LF") << (kComments + QStringList{"local", "", "@База ГСК.fdb"})
                                      << "База ГСК.fdb" << Status::Ok << "@База ГСК.fdb"
                                      << "" << Format::AnsiLf;
}

void TstConnectionFile::read() {
    QFETCH(QStringList, lines);
    QFETCH(QString, existing);
    QFETCH(Status, status);
    QFETCH(QString, databaseName);
    QFETCH(QString, message);
    QFETCH(Format, format);

    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/";
    // The placeholder is replaced here and in the expected name below, so both name the same
    // temporary folder.
    for (QString& line : lines)
        line.replace("@", dir);
    // An empty list leaves the folder with no Connection file.
    if (!lines.isEmpty())
        writeConnection(dir, lines, format);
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
    // An empty return means the file was written.
    QCOMPARE(writeConnectionFile(dir, "server", "127.0.0.1", dir + "Основная.fdb"), QString());

    QFile f(dir + "Connection");
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QStringEncoder encode("windows-1251");
    // The first line the writer produces is a fixed comment in Windows-1251, ended by CR LF.
    const QByteArray firstLine =
        encode("//4я строка - версия программы: local или server (локальная или сетевая)\r\n");
    QVERIFY(bytes.startsWith(firstLine));
    QVERIFY(bytes.endsWith(QByteArray(encode("Основная.fdb\r\n"))));
    // Six lines, each ended by CR LF, including the last one.
    QCOMPARE(bytes.count("\r\n"), 6);

    const ConnectionSettings s = readConnectionFile(dir);
    QCOMPARE(s.status, Status::Ok);
    // vers keeps the mode as it was written.
    QCOMPARE(s.vers, QString("server"));
    QCOMPARE(s.databaseName, "127.0.0.1:" + dir + "Основная.fdb");

    // Text the code page cannot hold is refused, and the file stays as it was.
    QVERIFY(!writeConnectionFile(dir, "local", "", dir + "日本.fdb").isEmpty());
    // Reading back still gives server, so the earlier file was left as it was.
    QCOMPARE(readConnectionFile(dir).vers, QString("server"));
}

QTEST_GUILESS_MAIN(TstConnectionFile)
#include "tst_connection_file.moc"
