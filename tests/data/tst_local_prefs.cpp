/*
 * Tests reading and writing the edinisha value in korvel.ini through readEdinisha and
 * writeEdinisha. A write must change only that line in [Check] and add the key or the section
 * where it is absent. Each table row writes a prepared file and compares the result byte for byte.
 * It then confirms that the database password still loads intact and that a second write changes
 * nothing. A last test checks that the rewritten file keeps owner-only permissions.
 */
#include "data/config/local_prefs.h"
#include "data/db_credentials.h"
#include "tests/support/file_bytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What an administrator may have put into korvel.ini: a password with every character a
// settings class would escape, split, re-quote or cut, a quoted value, a path, Cyrillic,
// comments, Windows line endings and a byte-order mark.
const char kPassword[] = "@Office,2024;x\\y #1 \"q\"=z";
// The byte-order mark, CRLF endings and comment lines must all survive a write unchanged, because
// the result is compared byte for byte.
const QByteArray kDatabase =
    "\xEF\xBB\xBF; рабочее место кассы\r\n"
    "[Database]\r\n"
    "User = KORVEL\r\n"
    "Password=@Office,2024;x\\y #1 \"q\"=z\r\n"
    "CachePages=\"  4096 \"\r\n"
    "# the path is the server's\r\n"
    "Base=C:\\Korvel\\base.fdb\r\n"
    "\r\n";
const QByteArray kOther =
    "[Прочее]\r\n"
    "Ключ=значение, с запятой\r\n"
    "Empty=\r\n";

}  // namespace

class TstLocalPrefs : public QObject {
    Q_OBJECT
  private slots:
    void absentFileMeansUnits();
    void writtenValueReadsBack();
    void writingChangesOnlyItsOwnLine_data();
    void writingChangesOnlyItsOwnLine();
    void writingKeepsTheFilePrivate();
};

void TstLocalPrefs::absentFileMeansUnits() {
    QTemporaryDir tmp;
    // With no file in the folder, the value reads as 1.
    QCOMPARE(readEdinisha(tmp.path() + "/"), 1);
}

void TstLocalPrefs::writtenValueReadsBack() {
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/";
    QVERIFY(writeEdinisha(dir, 0));
    QCOMPARE(readEdinisha(dir), 0);

    const QByteArray text = readFile(dir + "korvel.ini");
    QVERIFY2(text.contains("[Check]") && text.contains("edinisha=0"), text.constData());

    QVERIFY(writeEdinisha(dir, 1));
    QCOMPARE(readEdinisha(dir), 1);
}

void TstLocalPrefs::writingChangesOnlyItsOwnLine_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    // The spaces around "=" are kept: only the value itself is replaced.
    QTest::newRow("key in place") << kDatabase + "[Check]\r\nedinisha = 1\r\n" + kOther
                                  << kDatabase + "[Check]\r\nedinisha = 0\r\n" + kOther;
    // A section name in another case counts as [Check]: the key goes after its last entry, before
    // the blank line that ends it.
    QTest::newRow("section without the key")
        << "[check]\r\nOther=1\r\n\r\n" + kDatabase + kOther
        << "[check]\r\nOther=1\r\nedinisha=0\r\n\r\n" + kDatabase + kOther;
    // A missing section is appended after one blank line, using the file's own line ending.
    QTest::newRow("no section") << kDatabase + kOther
                                << kDatabase + kOther + "\r\n[Check]\r\nedinisha=0\r\n";
    // chop(2) drops the final CRLF, so the last line is left unended. The writer must then end
    // that line before adding the blank line and section.
    QByteArray unended = kDatabase + kOther;
    unended.chop(2);
    QTest::newRow("no line ending at the end")
        << unended << unended + "\r\n\r\n[Check]\r\nedinisha=0\r\n";
    QByteArray lf = kDatabase + kOther;
    lf.replace("\r\n", "\n");
    QTest::newRow("Unix line endings") << lf << lf + "\n[Check]\nedinisha=0\n";
}

void TstLocalPrefs::writingChangesOnlyItsOwnLine() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/";
    writeFile(localPrefsFile(dir), before);

    QVERIFY(writeEdinisha(dir, 0));
    QCOMPARE(readFile(localPrefsFile(dir)), after);
    QCOMPARE(readEdinisha(dir), 0);
    // The password's commas, semicolons, backslash, # and quotes must still parse unchanged after
    // the rewrite.
    QCOMPARE(loadDbCredentials(dir).password, QString::fromUtf8(kPassword));

    // Writing it again, as every exit does, changes nothing more.
    QVERIFY(writeEdinisha(dir, 0));
    QCOMPARE(readFile(localPrefsFile(dir)), after);
}

// The file holds the database password: replacing it must not open it to others.
void TstLocalPrefs::writingKeepsTheFilePrivate() {
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/";
    writeFile(localPrefsFile(dir), kDatabase);
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Only the owner may read or write before the write. Afterwards no group or other bit may
    // appear, even if the file is replaced.
    QVERIFY(QFile::setPermissions(localPrefsFile(dir), owner));

    QVERIFY(writeEdinisha(dir, 0));
    const QFileDevice::Permissions now = QFile::permissions(localPrefsFile(dir));
    QVERIFY(now.testFlags(owner));
    QVERIFY(!(now & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                     QFileDevice::WriteOther)));
}

QTEST_GUILESS_MAIN(TstLocalPrefs)
#include "tst_local_prefs.moc"
