// Power failures the first time an office's file is opened: while an earlier installation's
// file is brought up to date, and while a new file is made. The work runs in a child process
// that is killed just before a chosen page write. After an upgrade cut off, the next open
// must complete it: every user logs in with the old password, and a further upgrade finds
// nothing left to do (every column, session table, index and hash in place, no table with
// the pages of a creation cut off). A creation cut off leaves no file, and the next one
// makes a whole one.
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <cstdio>
#include "app/login.h"
#include "data/db_credentials.h"
#include "data/fb/attachment.h"
#include "data/fb/db_error.h"
#include "data/schema_text.h"
#include "data/schema_upgrade.h"
#include "data/tdm.h"
#include "tests/support/db_validation.h"
#include "tests/support/legacy_db.h"
#include "tests/support/page_kill.h"
#include "tests/support/test_db.h"
#include "tools/db_create.h"

namespace {

constexpr char kChildFlag[] = "--upgrade-child";

const QList<LegacyUser> kOfficeUsers = {
    {1, QStringLiteral("admin"), QStringLiteral("649")},
    {2, QStringLiteral("kassa"), QStringLiteral("Пароль,7 ёж")},
    {3, QStringLiteral("buh"), QStringLiteral("b")},
};

// Rows enough that each index of the big tables takes many pages.
const QStringList kOfficeRows = {QStringLiteral(
    "execute block as declare i integer = 0; begin while (i < 4000) do begin "
    "insert into VLAD (KOD, KOD_GAR, FIO, OTV) values (:i, mod(:i, 700), 'Owner ' || :i, 1); "
    "insert into NACHISL_RES (KOD, KOD_GAR, TIPRES, NACH) values (:i, mod(:i, 700), "
    "2 + mod(:i, 4), 1); "
    "insert into PLATEZ (KOD, KOD_GAR, TIPOPER, SUMMA, DATPL) values (:i, mod(:i, 700), 1, 10, "
    "current_timestamp); "
    "i = i + 1; end end")};

// How the child changes the file.
enum class Run {
    Upgrade,         // as this program does
    OneTransaction,  // every definition in one transaction, as the first upgrades did
    Create,          // a new file
};

fb::ConnectionParams paramsOf(const QString& path) {
    return DbCredentials().connectionParams(path);
}

// The definitions an earlier upgrade made in its single transaction (the record of bulk
// runs and the change journal came later).
void upgradeInOneTransaction(fb::Attachment& att, int pageKind, long nth) {
    UnitOfWork uow(att);
    uow.exec(QStringLiteral("alter table USR alter PS type varchar(128) character set WIN1251"));
    for (const QString& sql : schemaStatements()) {
        const QString head = sql.simplified().toLower();
        if (head.contains(QLatin1String(" on paket")) ||
            head.contains(QLatin1String(" on zhurnal")))
            continue;
        if (head.startsWith(QLatin1String("create index")) ||
            head.startsWith(QLatin1String("create descending index")) ||
            head.startsWith(QLatin1String("create global temporary table")))
            uow.exec(sql);
    }
    killAtWrite(pageKind, nth);
    uow.transaction().commit();
}

// The child: how, the file, the kind of page and which one of that kind to die at.
int runChild(const QStringList& args) {
    if (args.size() != 4)
        return 2;
    try {
        const int kind = args[2].toInt();
        const long nth = args[3].toLong();
        if (Run(args[0].toInt()) == Run::Create) {
            killAtWrite(kind, nth);
            createDatabase(args[1], DbCredentials());
            return 0;
        }
        const auto att = fb::Attachment::connect(paramsOf(args[1]));
        if (Run(args[0].toInt()) == Run::OneTransaction) {
            upgradeInOneTransaction(*att, kind, nth);
        } else {
            killAtWrite(kind, nth);
            upgradeSchema(*att);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
    return 0;
}

// Runs the work in a child that kills itself before the nth write of a page of pageKind;
// false when it ended before that.
bool killedChild(Run run, const QString& path, int pageKind, int nth) {
    QProcess child;
    child.setProcessEnvironment(killAtWriteEnvironment());
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildFlag), QString::number(int(run)), path,
                 QString::number(pageKind), QString::number(nth)});
    return child.waitForFinished(120000) && child.exitStatus() == QProcess::CrashExit;
}

// The engine's report less its warnings: pages that a transaction cut short left behind
// and nothing uses, lost space and no damage.
QStringList validationFaults(const QString& path) {
    static const QRegularExpression warning(QStringLiteral(R"(^Number of .* warnings\s*:)"));
    QStringList faults;
    for (const QString& line : validationReport(DbCredentials(), path).split(u'\n')) {
        const QString l = line.trimmed();
        if (!l.isEmpty() && l != QLatin1String("Summary of validation errors") &&
            !warning.match(l).hasMatch())
            faults << l;
    }
    return faults;
}

}  // namespace

class TstCrashFirstOpen : public QObject {
    Q_OBJECT

  private slots:
    void killedAndOpenedAgain_data();
    void killedAndOpenedAgain();
    void creationCutOffLeavesNoFile_data();
    void creationCutOffLeavesNoFile();
};

void TstCrashFirstOpen::killedAndOpenedAgain_data() {
    QTest::addColumn<int>("run");
    QTest::addColumn<int>("pageKind");
    QTest::addColumn<int>("nth");

    const int one = int(Run::OneTransaction), up = int(Run::Upgrade);
    // The state offices are left in by the first upgrades: the new session table's pages
    // written, its creation never committed.
    QTest::newRow("one transaction: first index page") << one << kIndexPage << 1;
    QTest::newRow("one transaction: its commit") << one << kInventoryPage << 1;
    // Each step of this program's upgrade commits on its own: cut before a step's pages
    // and before the page that marks it committed, early and late.
    QTest::newRow("widening's commit") << up << kInventoryPage << 1;
    QTest::newRow("session table's pointer page") << up << kPointerPage << 1;
    QTest::newRow("session table's index root") << up << kIndexRootPage << 1;
    QTest::newRow("session table's commit") << up << kInventoryPage << 2;
    QTest::newRow("session index's commit") << up << kInventoryPage << 3;
    QTest::newRow("first index page") << up << kIndexPage << 1;
    QTest::newRow("an index page midway") << up << kIndexPage << 40;
    QTest::newRow("an index's commit midway") << up << kInventoryPage << 12;
    QTest::newRow("a data page midway") << up << kDataPage << 30;
    QTest::newRow("a header page midway") << up << kHeaderPage << 15;
    // The run columns of charges and readings come after the widening, the three tables of
    // bulk runs after the session table, their index with the rest.
    QTest::newRow("a run column's commit") << up << kInventoryPage << 3;
    QTest::newRow("a run table's commit") << up << kInventoryPage << 6;
    QTest::newRow("first password's commit") << up << kInventoryPage << 31;
    QTest::newRow("last password's commit") << up << kInventoryPage << 33;
}

void TstCrashFirstOpen::killedAndOpenedAgain() {
    QFETCH(int, run);
    QFETCH(int, pageKind);
    QFETCH(int, nth);
    LegacyDb db(kOfficeUsers, QStringLiteral("WIN1251"), kOfficeRows);

    QVERIFY2(killedChild(Run(run), db.path(), pageKind, nth), "the child ended before the kill");

    {
        TDM dm;
        try {
            dm.connect(db.path());
        } catch (const fb::DbError& e) {
            QFAIL(qPrintable(e.message()));
        }
        for (const LegacyUser& u : kOfficeUsers)
            QVERIFY2(logIn(dm, u.login, u.password).good, qPrintable(u.login));
        // The session table works for the register's search.
        dm.unitOfWork([](UnitOfWork& uow) {
            uow.exec(QStringLiteral("insert into POISK (KOD_GAR) values (7)"));
        });
    }
    {
        const auto att = fb::Attachment::connect(paramsOf(db.path()));
        const SchemaUpgrade again = upgradeSchema(*att);
        QVERIFY2(again.changedNothing(), qPrintable(again.createdTables.join(u' ') + u' ' +
                                                    again.createdIndexes.join(u' ')));
    }
    const QStringList faults = validationFaults(db.path());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TstCrashFirstOpen::creationCutOffLeavesNoFile_data() {
    QTest::addColumn<int>("pageKind");
    QTest::addColumn<int>("nth");
    QTest::newRow("first data page") << kDataPage << 1;
    QTest::newRow("a data page midway") << kDataPage << 60;
    QTest::newRow("the seed rows' commit") << kInventoryPage << 3;
}

void TstCrashFirstOpen::creationCutOffLeavesNoFile() {
    QFETCH(int, pageKind);
    QFETCH(int, nth);
    const QString path = TestDb::unusedPath();
    QVERIFY2(killedChild(Run::Create, path, pageKind, nth), "the child ended before the kill");
    QVERIFY(!QFile::exists(path));

    createDatabase(path, DbCredentials());
    {
        TDM dm;
        dm.connect(path);
        QVERIFY(logIn(dm, "admin", "649").good);
        dm.reopenSett();
    }
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".part"));
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 1 && args[1] == QLatin1String(kChildFlag))
        return runChild(args.mid(2));
    TstCrashFirstOpen test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crash_first_open.moc"
