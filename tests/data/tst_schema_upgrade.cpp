// A database file of an office's earlier installation opened by this program.
#include "app/login.h"
#include "data/db_credentials.h"
#include "data/fb/attachment.h"
#include "data/fb/db_error.h"
#include "data/password_hash.h"
#include "data/progress.h"
#include "data/schema_text.h"
#include "data/schema_upgrade.h"
#include "data/tdm.h"
#include "tests/support/legacy_db.h"
#include "tests/support/test_db.h"
#include "tests/support/tool_run.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

// Lets QTest carry a list of LegacyUser as a data column.
Q_DECLARE_METATYPE(QList<LegacyUser>)

namespace {

// One login and password pair for the loop of good logins.
struct Credentials {
    QString login, password;
};

// Users of an earlier installation. The third has an empty password, which the login test must
// refuse. Upgrading this list hashes every entry, three in all.
const QList<LegacyUser> kOfficeUsers = {
    {1, QStringLiteral("admin"), QStringLiteral("649")},
    {2, QStringLiteral("kassa"), QStringLiteral("Пароль,7 ёж")},
    {3, QStringLiteral("buh"), QStringLiteral("")},
};

// The file as the engine describes it, names the engine made up left aside: columns of
// user tables (type, length, character set, not null), kinds of tables, and the columns of
// every active index.
QStringList structure(TDM& dm) {
    QStringList out;
    // Gives one line per user-table column, as "TABLE.COLUMN type(length) charset notnull". For
    // example, a nullable varchar(15) PS in WIN1251 gives "USR.PS 37(15) WIN1251 0". Types without
    // a character length fall back to the byte length, and columns with no character set show "-".
    const RowSet cols = dm.select(QStringLiteral(
        "select trim(rf.RDB$RELATION_NAME) || '.' || trim(rf.RDB$FIELD_NAME) || ' ' || "
        "f.RDB$FIELD_TYPE || '(' || coalesce(f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_LENGTH) || ') ' "
        "|| coalesce(trim(cs.RDB$CHARACTER_SET_NAME), '-') || ' ' || "
        "coalesce(rf.RDB$NULL_FLAG, 0) as D "
        "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "join RDB$RELATIONS r on r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
        "left join RDB$CHARACTER_SETS cs on cs.RDB$CHARACTER_SET_ID = f.RDB$CHARACTER_SET_ID "
        "where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 order by 1"));
    // The relation type tells a global temporary table from an ordinary one with the same columns.
    const RowSet tables = dm.select(QStringLiteral(
        "select trim(RDB$RELATION_NAME) || ' type ' || RDB$RELATION_TYPE as D from RDB$RELATIONS "
        "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1"));
    // One row per index segment, in index-name and position order. System and inactive indexes are
    // left out, so an index switched off counts as missing.
    const RowSet idx = dm.select(QStringLiteral(
        "select trim(i.RDB$RELATION_NAME) as TBL, trim(i.RDB$INDEX_NAME) as NAME, "
        "coalesce(i.RDB$INDEX_TYPE, 0) as DESCENDING, trim(s.RDB$FIELD_NAME) as FLD "
        "from RDB$INDICES i "
        "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
        "where coalesce(i.RDB$SYSTEM_FLAG, 0) = 0 and coalesce(i.RDB$INDEX_INACTIVE, 0) = 0 "
        "order by i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION"));
    // Columns come first, then tables, each already sorted by the query.
    for (const RowSet* rows : {&cols, &tables})
        for (int r = 0; r < rows->rowCount(); ++r)
            out << rows->value(r, 0).toString();
    QMap<QString, QString> indexes;  // name -> [descending ]TABLE(COLUMNS
    for (int r = 0; r < idx.rowCount(); ++r) {
        QString& entry = indexes[idx.value(r, "NAME").toString()];
        // Only an index's first segment can add the prefix, so "descending " precedes the table
        // name.
        if (entry.isEmpty() && idx.value(r, "DESCENDING").toInt() == 1)
            entry = QStringLiteral("descending ");
        // An empty entry, or one ending with the prefix's blank, starts with "TABLE("; later
        // segments add a comma. For example, a descending index on PLATEZ.KOD builds "descending
        // ", then "descending PLATEZ(", then "descending PLATEZ(KOD", closed by the ")" added
        // below.
        entry += entry.isEmpty() || entry.endsWith(u' ') ? idx.value(r, "TBL").toString() + u'('
                                                         : QStringLiteral(",");
        entry += idx.value(r, "FLD").toString();
    }
    QStringList indexList;
    // The index names are dropped and the list sorted, so an index is known only by its table and
    // columns, and two indexes on the same columns give two equal lines.
    for (const QString& entry : indexes)
        indexList << QStringLiteral("index %1)").arg(entry);
    indexList.sort();
    return out + indexList;
}

// What a second open must leave as it is: the structure, the format versions the engine
// keeps for altered tables, and the stored passwords (a new hash would have a new salt).
QStringList snapshot(TDM& dm) {
    QStringList out = structure(dm);
    // RDB$FORMATS gains a row with each change to a table's format, so a needless ALTER on the
    // second open would change this count.
    out << dm.scalar(QStringLiteral("select count(*) from RDB$FORMATS")).toString();
    const RowSet ps = dm.select(QStringLiteral("select PS from USR order by KOD"));
    for (int r = 0; r < ps.rowCount(); ++r)
        out << ps.value(r, 0).toString();
    return out;
}

// Reads the declared type code and character length of USR.PS in a read-only unit of work, e.g.
// "37(15)".
QString usrPasswordDeclaration(fb::Attachment& att) {
    UnitOfWork uow(att, fb::TxMode::ReadOnly);
    return uow
        .scalar(QStringLiteral(
            "select f.RDB$FIELD_TYPE || '(' || f.RDB$CHARACTER_LENGTH || ')' from "
            "RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
            "where rf.RDB$RELATION_NAME = 'USR' and rf.RDB$FIELD_NAME = 'PS'"))
        .toString();
}

ToolRun runInitdb(const QStringList& args) {
    return runTool(QStringLiteral("korvel-initdb"), args);
}

}  // namespace

class TstSchemaUpgrade : public QObject {
    Q_OBJECT

  private slots:
    void usersLogInWithTheirOldPasswords_data();
    void usersLogInWithTheirOldPasswords();
    void upgradedFileHasTheStructureOfANewOne_data();
    void upgradedFileHasTheStructureOfANewOne();
    void secondOpenChangesNothing_data();
    void secondOpenChangesNothing();
    void indexesAreKnownByTheirColumns();
    void foreignCharsetIsRefusedAndLeftAlone_data();
    void foreignCharsetIsRefusedAndLeftAlone();
    void initdbUpgradesAFile();
};

void TstSchemaUpgrade::usersLogInWithTheirOldPasswords_data() {
    QTest::addColumn<QList<LegacyUser>>("users");
    QTest::addColumn<QString>("passwordType");
    QTest::addColumn<QStringList>("before");

    const QString varchar15 = QStringLiteral("varchar(15)");
    const QString char15 = QStringLiteral("char(15)");
    // The statement an interrupted upgrade has already committed before any password was hashed.
    const QStringList widened = {
        QStringLiteral("alter table USR alter PS type varchar(128) character set WIN1251")};
    QTest::newRow("office file") << kOfficeUsers << varchar15 << QStringList();
    // A CHAR column pads every password with blanks, which the earlier program's
    // comparison ignored.
    QTest::newRow("CHAR(15) column") << kOfficeUsers << char15 << QStringList();
    // The data definition was committed, the hashing not: the next open completes it and
    // leaves a hash alone.
    QList<LegacyUser> half = kOfficeUsers;
    // User 4 already holds a hash, which the check below requires to be kept exactly.
    half << LegacyUser{4, QStringLiteral("new"), hashPassword(QStringLiteral("нов"))};
    QTest::newRow("interrupted after widening") << half << varchar15 << widened;
    // The same after a CHAR column was widened: the padding is in the stored text now.
    QList<LegacyUser> padded = kOfficeUsers;
    // Pads every plain password to 15 characters with blanks, as a CHAR(15) column stored them;
    // logging in with the unpadded password must still work.
    for (LegacyUser& u : padded)
        u.password = u.password.leftJustified(15);
    QTest::newRow("CHAR(15), interrupted after widening") << padded << varchar15 << widened;
}

void TstSchemaUpgrade::usersLogInWithTheirOldPasswords() {
    QFETCH(QList<LegacyUser>, users);
    QFETCH(QString, passwordType);
    QFETCH(QStringList, before);
    LegacyDb db(users, QStringLiteral("WIN1251"), before, passwordType);
    TDM dm;
    dm.connect(db.path());

    QVERIFY(defaultAdminOffered(dm));
    const QList<Credentials> good = {{"admin", "649"}, {"kassa", "Пароль,7 ёж"}};
    for (const Credentials& c : good) {
        const LoginResult r = logIn(dm, c.login, c.password);
        QVERIFY2(r.good, qPrintable(c.login));
        // The login loop expects each good user's FIO, once trimmed, to equal the login.
        QCOMPARE(r.fio.trimmed(), c.login);
    }
    // A prefix of the password, trailing blanks, another user's password, and an empty password
    // are all refused.
    QVERIFY(!logIn(dm, "kassa", "Пароль,7").good);
    QVERIFY(!logIn(dm, "admin", "649   ").good);
    QVERIFY(!logIn(dm, "buh", "649").good);
    QVERIFY(!logIn(dm, "buh", "").good);  // an empty password lets nobody in

    // After the open, every stored PS is an argon2 hash, and a row that already held one keeps it
    // unchanged.
    const RowSet ps = dm.select(QStringLiteral("select KOD, PS from USR order by KOD"));
    QCOMPARE(ps.rowCount(), users.size());
    for (int r = 0; r < ps.rowCount(); ++r) {
        const QString stored = ps.value(r, "PS").toString();
        QVERIFY2(stored.startsWith(QLatin1String("$argon2")), qPrintable(stored));
        if (users.at(r).password.startsWith(QLatin1String("$argon2")))
            QCOMPARE(stored, users.at(r).password);
    }
}

// Steps told to the progress, one by one up to the number announced.
class StepProgress : public Progress {
  public:
    // Stays -1 until the upgrade announces its step count.
    int total = -1;
    QList<int> done;
    void setTotal(int t) override { total = t; }
    // Every call is kept, so the test can require exactly 1 to total in order, with no repeats or
    // gaps.
    void setDone(int d) override { done << d; }
    // Never cancels, so the upgrade runs to its end.
    bool cancelled() const override { return false; }
};

void TstSchemaUpgrade::upgradedFileHasTheStructureOfANewOne_data() {
    QTest::addColumn<QStringList>("before");
    QTest::newRow("office file") << QStringList();
    QTest::newRow("session table without its index")
        << QStringList{QStringLiteral("create global temporary table POISK (KOD_GAR integer not "
                                      "null) on commit preserve rows")};
    // The record of bulk runs made by an upgrade cut off before its indexes, one run kept.
    QStringList runTables;
    // Takes the statements that create the PAKET tables from the current schema text; the count
    // check guards against that text changing.
    for (const QString& sql : schemaStatements())
        if (sql.simplified().toLower().startsWith(QLatin1String("create table paket")))
            runTables << sql;
    QCOMPARE(runTables.size(), 3);
    QTest::newRow("run tables without their indexes")
        << runTables + QStringList{QStringLiteral("insert into PAKET (KOD, VID) values (1, 1)")};
    // The same tables as an earlier version made them: no reading of a list's garage.
    QStringList earlier = runTables;
    // Removes the NOVPOK column from each statement; the check below fails if the pattern matched
    // nothing.
    for (QString& sql : earlier)
        sql.remove(QRegularExpression(QStringLiteral(R"(\bNOVPOK\s+double\s+precision\s*,)"),
                                      QRegularExpression::CaseInsensitiveOption));
    QVERIFY(earlier != runTables);
    QTest::newRow("run tables of an earlier version") << earlier;
    // structure skips inactive indexes, so the upgrade must leave an active index on these
    // columns.
    QTest::newRow("an index switched off")
        << QStringList{QStringLiteral("create index IDX_VLAD_KOD_GAR on VLAD (KOD_GAR)"),
                       QStringLiteral("alter index IDX_VLAD_KOD_GAR inactive")};
}

void TstSchemaUpgrade::upgradedFileHasTheStructureOfANewOne() {
    QFETCH(QStringList, before);
    LegacyDb legacy(kOfficeUsers, QStringLiteral("WIN1251"), before);
    TDM upgraded;
    StepProgress progress;
    upgraded.connect(legacy.path(), &progress);
    TestDb fresh;
    const auto created = fresh.connect();
    // A new file is the reference; the two checks below make sure it has indexes the cases depend
    // on before the comparison.
    const QStringList want = structure(*created);
    QVERIFY(want.contains(QStringLiteral("index POISK(KOD_GAR)")));
    QVERIFY(want.contains(QStringLiteral("index descending PLATEZ(KOD)")));
    QCOMPARE(structure(upgraded), want);
    if (before.join(u' ').contains(QLatin1String("insert into PAKET")))  // rows stay
        QCOMPARE(upgraded.scalar(QStringLiteral("select count(*) from PAKET")).toInt(), 1);

    // For example, a total of 40 requires done to be exactly 1, 2, …, 40.
    QVERIFY(progress.total > kOfficeUsers.size());
    QList<int> each;
    for (int step = 1; step <= progress.total; ++step)
        each << step;
    QCOMPARE(progress.done, each);
}

void TstSchemaUpgrade::secondOpenChangesNothing_data() {
    QTest::addColumn<bool>("legacy");
    QTest::newRow("new file") << false;
    QTest::newRow("upgraded office file") << true;
}

void TstSchemaUpgrade::secondOpenChangesNothing() {
    QFETCH(bool, legacy);
    // Exactly one owner holds the file, and it keeps the file for the whole test.
    std::unique_ptr<LegacyDb> office;
    std::unique_ptr<TestDb> fresh;
    QString path;
    if (legacy) {
        office = std::make_unique<LegacyDb>(kOfficeUsers);
        path = office->path();
    } else {
        fresh = std::make_unique<TestDb>();
        path = fresh->path();
    }
    TDM dm;
    dm.connect(path);
    const QStringList first = snapshot(dm);
    // Disconnects before the direct attachment; the inner block ends the attachment before the
    // reconnect.
    dm.disconnect();

    {
        const auto att = fb::Attachment::connect(DbCredentials().connectionParams(path));
        const SchemaUpgrade again = upgradeSchema(*att);
        // Upgrading a file already upgraded or created new must report no change.
        QVERIFY(again.changedNothing());
    }
    dm.connect(path);
    QCOMPARE(snapshot(dm), first);
}

// An office's own index on the same columns serves; one that took our name for other
// columns is kept, and ours comes under the next free name.
void TstSchemaUpgrade::indexesAreKnownByTheirColumns() {
    // The office's own index on VLAD(KOD_GAR) has another name. IDX_PROP_KOD_GAR takes the name
    // the upgrade uses, but it is on PROP(NUM).
    LegacyDb db(kOfficeUsers, QStringLiteral("WIN1251"),
                {QStringLiteral("create index OFFICE_VLAD_GAR on VLAD (KOD_GAR)"),
                 QStringLiteral("create index IDX_PROP_KOD_GAR on PROP (NUM)")});
    SchemaUpgrade done;
    {
        const auto att = fb::Attachment::connect(DbCredentials().connectionParams(db.path()));
        done = upgradeSchema(*att);
    }
    QVERIFY(done.passwordWidened);
    QVERIFY(done.widenedColumns.contains(QStringLiteral("SPR_NV.NAZV")));
    QCOMPARE(done.addedColumns, (QStringList{QStringLiteral("NACHISL.KOD_PAKET"),
                                             QStringLiteral("NACHISL_RES.KOD_PAKET")}));
    QCOMPARE(
        done.createdTables,
        (QStringList{QStringLiteral("POISK"), QStringLiteral("PAKET"), QStringLiteral("PAKET_GAR"),
                     QStringLiteral("PAKET_GOT"), QStringLiteral("ZHURNAL")}));
    // VLAD's existing index serves, so none is made. PROP's index comes under the name with suffix
    // _2.
    QVERIFY(!done.createdIndexes.contains(QStringLiteral("IDX_VLAD_KOD_GAR")));
    QVERIFY(done.createdIndexes.contains(QStringLiteral("IDX_PROP_KOD_GAR_2")));
    QVERIFY(done.createdIndexes.contains(QStringLiteral("IDX_PLATEZ_TIPOPER_KOD_GAR")));
    // The primary key's ascending index on KOD does not stand in for the descending one.
    QVERIFY(done.createdIndexes.contains(QStringLiteral("IDX_PLATEZ_KOD_DESC")));
    // Every office user is hashed, the one with the empty password included.
    QCOMPARE(done.passwordsHashed, kOfficeUsers.size());

    TDM dm;
    dm.connect(db.path());
    const QStringList s = structure(dm);
    // One index per column set: VLAD is not indexed twice, and the office's PROP(NUM) index stays.
    QCOMPARE(s.count(QStringLiteral("index VLAD(KOD_GAR)")), 1);
    QCOMPARE(s.count(QStringLiteral("index PROP(KOD_GAR)")), 1);
    QVERIFY(s.contains(QStringLiteral("index PROP(NUM)")));
}

void TstSchemaUpgrade::foreignCharsetIsRefusedAndLeftAlone_data() {
    QTest::addColumn<QString>("charset");
    QTest::newRow("UTF8") << "UTF8";
    QTest::newRow("NONE") << "NONE";
}

void TstSchemaUpgrade::foreignCharsetIsRefusedAndLeftAlone() {
    QFETCH(QString, charset);
    // A file with only the administrator, in a character set other than WIN1251.
    LegacyDb db({kOfficeUsers.first()}, charset);
    TDM dm;
    try {
        dm.connect(db.path());
        QFAIL("a file in another character set was opened");
    } catch (const fb::DbError& e) {
        QCOMPARE(e.kind(), fb::ErrorKind::ConnectFailed);
        QVERIFY2(e.message().startsWith(QStringLiteral("Тексты в этой базе данных записаны не в "
                                                       "кодировке WIN1251")),
                 qPrintable(e.message()));
        QVERIFY2(e.message().contains(charset), qPrintable(e.message()));
    }
    // The refusal leaves the TDM unconnected.
    QVERIFY(!dm.isConnected());

    const auto att = fb::Attachment::connect(DbCredentials().connectionParams(db.path()));
    // The refused file is untouched: PS is still a varchar(15) holding the plain password.
    QCOMPARE(usrPasswordDeclaration(*att), QStringLiteral("37(15)"));
    UnitOfWork uow(*att, fb::TxMode::ReadOnly);
    QCOMPARE(uow.scalar(QStringLiteral("select PS from USR where KOD = 1")).toString(),
             QStringLiteral("649"));
    // Counts user indexes that back no constraint; zero means the refused open created none.
    QCOMPARE(
        uow.scalar(QStringLiteral(
                       "select count(*) from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                       "and RDB$INDEX_NAME not in (select RDB$INDEX_NAME from "
                       "RDB$RELATION_CONSTRAINTS where RDB$INDEX_NAME is not null)"))
            .toInt(),
        0);
}

void TstSchemaUpgrade::initdbUpgradesAFile() {
    QVERIFY2(QFile::exists(QStringLiteral(KORVEL_BINARY_DIR "/bin/korvel-initdb")),
             "build the korvel_initdb target first");
    LegacyDb db(kOfficeUsers);

    // The first upgrade reports the widened password column and the three hashed passwords.
    const ToolRun first = runInitdb({QStringLiteral("--upgrade"), db.path()});
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    QVERIFY2(first.out.contains(QStringLiteral("USR.PS widened")), qPrintable(first.out));
    QVERIFY2(first.out.contains(QStringLiteral("3 passwords hashed")), qPrintable(first.out));

    // A second run succeeds and reports that nothing changed.
    const ToolRun second = runInitdb({QStringLiteral("--upgrade"), db.path()});
    QCOMPARE(second.exitCode, 0);
    QVERIFY2(second.out.contains(QStringLiteral("nothing changed")), qPrintable(second.out));

    TDM dm;
    dm.connect(db.path());
    // After the tool's upgrade, a user still logs in with the old password.
    QVERIFY(logIn(dm, "kassa", "Пароль,7 ёж").good);

    LegacyDb foreign({kOfficeUsers.first()}, QStringLiteral("UTF8"));
    // The tool refuses a file in another character set with exit code 1 and the character set
    // message on stderr.
    const ToolRun refused = runInitdb({QStringLiteral("--upgrade"), foreign.path()});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("не в кодировке WIN1251")),
             qPrintable(refused.err));
}

QTEST_GUILESS_MAIN(TstSchemaUpgrade)
#include "tst_schema_upgrade.moc"
