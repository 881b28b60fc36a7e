/*
 * Checks the schema a new database gets and the initdb tool that writes it. The single-row tables
 * each hold one row with KOD 1. USR is seeded with one administrator whose password verifies and
 * whose rights are all at their top level. The garage number column accepts or refuses text by
 * length and character set. Password hashes are salted and reject damaged input. The data-driven
 * slots take their rows from the matching _data methods, and each test builds its own TestDb, so
 * no state passes from one test to the next.
 */
#include "data/fb/db_error.h"
#include "data/password_hash.h"
#include "data/tdm.h"
#include "tests/support/rows.h"
#include "tests/support/test_db.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <optional>

// Lets QTest carry std::optional<fb::ErrorKind> as a data column; an empty optional means the
// insert is expected to succeed.
Q_DECLARE_METATYPE(std::optional<fb::ErrorKind>)

namespace {

// Hashes the whole file with SHA-256, or returns an empty array when the file cannot be opened;
// the initdb test fails on an empty digest, so an unreadable file cannot pass as two equal empty
// values.
QByteArray fileDigest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

class TstSchema : public QObject {
    Q_OBJECT

  private slots:
    void singleRowTablesHaveTheirRow_data();
    void singleRowTablesHaveTheirRow();
    void administratorIsSeeded();
    void textColumnsRefuseWhatTheyCannotHold_data();
    void textColumnsRefuseWhatTheyCannotHold();
    void initdbCreatesOnceAndRefusesAnExistingFile();
    void passwordHashIsSalted();
};

// Each row names one table; the test selects KOD from it and expects exactly one row, holding 1.
void TstSchema::singleRowTablesHaveTheirRow_data() {
    QTest::addColumn<QString>("table");
    QTest::newRow("MDAT") << "MDAT";
    QTest::newRow("SPRCEN") << "SPRCEN";
    QTest::newRow("SETT") << "SETT";
}

void TstSchema::singleRowTablesHaveTheirRow() {
    QFETCH(QString, table);
    TestDb db;
    auto dm = db.connect();
    const RowSet rows = dm->select(QStringLiteral("select KOD from ") + table);
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.value(0, QStringLiteral("KOD")).toInt(), 1);
}

void TstSchema::administratorIsSeeded() {
    TestDb db;
    auto dm = db.connect();
    const RowSet users = dm->select(QStringLiteral("select * from USR"));
    QCOMPARE(users.rowCount(), 1);
    const QVariantMap admin = users.rowMap(0);
    QCOMPARE(admin.value("KOD").toInt(), 1);
    QCOMPARE(admin.value("LG").toString(), QStringLiteral("admin"));
    QCOMPARE(admin.value("FIO").toString(), QStringLiteral("Администратор"));
    const QString hash = admin.value("PS").toString();
    // Verifies against a neighbouring value as well, so a hash that accepted anything would not
    // pass.
    QVERIFY(verifyPassword(hash, QStringLiteral("649")));
    QVERIFY(!verifyPassword(hash, QStringLiteral("648")));

    // Every right at its top level: 1 for ZG and the two reports, 2 for the rest.
    const QVariantMap top{{"ZG", 1},  {"ZK", 2}, {"OO", 1},  {"OS", 1},  {"SOS", 2}, {"SC", 2},
                          {"SVP", 2}, {"SL", 2}, {"SVS", 2}, {"SNV", 2}, {"SP", 2},  {"NAS", 2}};
    // QVERIFY2 puts the right's key into the failure message, so a wrong level names the column at
    // fault.
    for (auto it = top.cbegin(); it != top.cend(); ++it)
        QVERIFY2(admin.value(it.key()).toInt() == it.value().toInt(), qPrintable(it.key()));
}

void TstSchema::textColumnsRefuseWhatTheyCannotHold_data() {
    QTest::addColumn<QString>("numgar");
    QTest::addColumn<std::optional<fb::ErrorKind>>("error");
    // Ten Cyrillic letters are ten characters (and ten bytes) in WIN1251: they fit.
    QTest::newRow("ten Cyrillic letters")
        << QStringLiteral("АБВГДЕЖЗИК") << std::optional<fb::ErrorKind>();
    QTest::newRow("eleven characters")
        << QStringLiteral("12345678901") << std::optional(fb::ErrorKind::StringTooLong);
    QTest::newRow("emoji") << QStringLiteral("12😀")
                           << std::optional(fb::ErrorKind::NotRepresentable);
    QTest::newRow("Chinese") << QStringLiteral("中文")
                             << std::optional(fb::ErrorKind::NotRepresentable);
}

void TstSchema::textColumnsRefuseWhatTheyCannotHold() {
    QFETCH(QString, numgar);
    QFETCH(std::optional<fb::ErrorKind>, error);
    TestDb db;
    auto dm = db.connect();
    {
        UnitOfWork uow(dm->attachment());
        // Either branch checks the expectation: a successful insert fails when an error was
        // expected, and a thrown DbError fails when none was expected or when its kind differs.
        try {
            fixture::garage(uow, 1, numgar, 1);
            QVERIFY2(!error, "the insert should have failed");
        } catch (const fb::DbError& e) {
            QVERIFY2(error, qPrintable(e.message()));
            QCOMPARE(int(e.kind()), int(*error));
        }
        // Committing after the failure shows the failed statement itself left nothing.
        uow.transaction().commit();
    }
    // After the commit, GAR holds the row only when the insert was expected to succeed, and then
    // with the text unchanged.
    const RowSet rows = dm->select(QStringLiteral("select NUMGAR from GAR"));
    if (error) {
        QCOMPARE(rows.rowCount(), 0);
    } else {
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.value(0, QStringLiteral("NUMGAR")).toString(), numgar);
    }
}

void TstSchema::initdbCreatesOnceAndRefusesAnExistingFile() {
    // KORVEL_BINARY_DIR comes from the build; the tool must exist there before this test can run.
    const QString tool = QStringLiteral(KORVEL_BINARY_DIR "/bin/korvel-initdb");
    QVERIFY2(QFile::exists(tool), "build the korvel_initdb target first");
    const QString path = TestDb::unusedPath();

    QProcess first;
    first.start(tool, {path});
    // waitForFinished returns false after 60 seconds, which fails the test instead of hanging it.
    QVERIFY(first.waitForFinished(60000));
    QVERIFY2(first.exitCode() == 0, first.readAllStandardError().constData());
    {
        TDM dm;
        dm.connect(path);
        QCOMPARE(dm.scalar(QStringLiteral("select LG from USR where KOD=1")).toString(),
                 QStringLiteral("admin"));
    }
    // The digest taken here is compared after the second run, so the refusal must leave the file
    // byte for byte as it was.
    const QByteArray before = fileDigest(path);
    QVERIFY(!before.isEmpty());

    QProcess second;
    second.start(tool, {path});
    QVERIFY(second.waitForFinished(60000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    // An existing file is refused with a normal exit, code 1 and a message that names the path.
    QCOMPARE(second.exitCode(), 1);
    QVERIFY(second.readAllStandardError().contains(QFile::encodeName(path)));
    QCOMPARE(fileDigest(path), before);
    // The path came from unusedPath, so the test removes the file it made.
    QFile::remove(path);
}

void TstSchema::passwordHashIsSalted() {
    const QString plain = QStringLiteral("пароль1");
    const QString h1 = hashPassword(plain);
    const QString h2 = hashPassword(plain);
    // Two hashes of the same text differ, so each one carries its own salt; both still verify.
    QVERIFY(h1 != h2);
    QVERIFY(verifyPassword(h1, plain));
    QVERIFY(verifyPassword(h2, plain));
    // Only the letter case differs, so verification does not fold case, Cyrillic included.
    QVERIFY(!verifyPassword(h1, QStringLiteral("ПАРОЛЬ1")));
    QVERIFY(h1.size() <= 128);  // fits USR.PS
    // An empty string, text that is no hash, and a hash with four characters cut off all fail
    // verification.
    QVERIFY(!verifyPassword(QString(), plain));
    QVERIFY(!verifyPassword(QStringLiteral("not a hash"), plain));
    QVERIFY(!verifyPassword(h1.left(h1.size() - 4), plain));
}

QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"
