/*
 * Checks the ZHURNAL change journal that the database's triggers write. Each insert, edit and
 * delete of a journaled table adds an entry with its kind, program user, database user, workplace,
 * garage and a CHANGES text of column, old and new values. Tests act through the program's own
 * commands in a TestSession after logIn, or through a second bare attachment, and read only the
 * entries written after the largest KOD taken beforehand. Further tests check that entries refuse
 * change, that mass removal writes one counted entry per table, that triggers cover every column,
 * and that upgradeSchema adds and repairs the journal.
 */
#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include "admin/maintenance.h"
#include "app/login.h"
#include "cash/cash_commands.h"
#include "data/db_messages.h"
#include "data/fb/attachment.h"
#include "data/fb/db_error.h"
#include "data/journal_triggers.h"
#include "data/progress.h"
#include "data/schema_upgrade.h"
#include "tests/support/legacy_db.h"
#include "tests/support/program_user_server.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The change journal as the database writes it: who, where, what changed, for every client.
class TstJournalTriggers : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cashOperationAddedEditedDeleted();
    void otherClientIsOutsideTheProgram();
    void passwordChangeKeepsNoValue();
    void entriesCannotBeChangedOrDeleted();
    void removalOfAllGaragesIsCounted();
    void triggersWatchEveryColumn();
    void upgradedFileGetsTheJournal();
};

namespace {

using Changes = QMap<QString, QPair<QString, QString>>;  // column: old, new

// CHANGES holds records split by one control character, each made of column, old value and new
// value split by another. Records with any other number of fields are skipped, and a missing side
// reads as an empty string.
Changes changesOf(const QString& text) {
    Changes out;
    for (const QString& rec : text.split(QChar(0x1E), Qt::SkipEmptyParts)) {
        const QStringList f = rec.split(QChar(0x1F));
        if (f.size() == 3)
            out.insert(f[0], {f[1], f[2]});
    }
    return out;
}

// The entries written after mark (a KOD) for a table, oldest first.
QList<QVariantMap> entriesAfter(TDM& dm, qint64 mark, const QString& table) {
    // Filtering on KOD above mark keeps only the entries made by the test's own actions, which
    // relies on KOD growing with each entry.
    const RowSet rows =
        dm.select(QStringLiteral("select * from ZHURNAL where KOD > :M and TABLE_NAME = :T "
                                 "order by KOD"),
                  {{"M", mark}, {"T", table}});
    QList<QVariantMap> out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.rowMap(r);
    return out;
}

// coalesce gives 0 for an empty journal, so taking a mark still works before any entry exists.
qint64 lastEntry(TDM& dm) {
    return dm.scalar(QStringLiteral("select coalesce(max(KOD), 0) from ZHURNAL")).toLongLong();
}

double number(const QString& engineText) {
    return engineText.toDouble();
}

// Builds a cash income; with kod set it edits that operation, and without it a new one is added.
KassaInput income(const QString& summa, std::optional<int> kod = std::nullopt) {
    KassaInput in;
    in.kod = kod;
    in.nonCash = false;
    in.expense = false;
    in.date = QDate(2024, 3, 5);
    in.numKv = QStringLiteral("П-1");
    in.summa = summa;
    in.ktoopl = QStringLiteral("Петров");
    in.naz = QStringLiteral("Продажа ключей");
    return in;
}

}  // namespace

void TstJournalTriggers::initTestCase() {
    // Amounts are typed with the decimal comma.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TstJournalTriggers::cashOperationAddedEditedDeleted() {
    TestSession t;
    t.prv().ZK = 2;
    // The login names its user on the attachment.
    QVERIFY(logIn(t.dm(), QStringLiteral("admin"), QStringLiteral("649")).good);
    const qint64 mark = lastEntry(t.dm());

    const Result<KassaSaved> added = saveCashOperation(t.session, income("1000"));
    QVERIFY2(added.ok(), qPrintable(added.outcome.message));
    const Result<KassaSaved> resaved = saveCashOperation(t.session, income("900,5", added->kod));
    QVERIFY2(resaved.ok(), qPrintable(resaved.outcome.message));
    // Queues a yes for the confirmation that deleteCashOperation asks for before deleting.
    t.prompter.answers.enqueue(true);
    QVERIFY(deleteCashOperation(t.session, added->kod).changed);

    const QList<QVariantMap> e = entriesAfter(t.dm(), mark, QStringLiteral("PLATEZ"));
    // Add, edit and delete give exactly three entries, with KIND 1, 2 and 3 in that order.
    QCOMPARE(e.size(), 3);
    // The database user depends on which account the test run connects as.
    const QString dbUser =
        testsRunAsProgramUser() ? QStringLiteral("KORVEL") : QStringLiteral("SYSDBA");
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(e[i].value("KIND").toInt(), i + 1);
        QCOMPARE(e[i].value("ROW_KOD").toInt(), added->kod);
        QCOMPARE(e[i].value("PROG_USER").toString(), QStringLiteral("Администратор"));
        QCOMPARE(e[i].value("DB_USER").toString().trimmed(), dbUser);
        QVERIFY(!e[i].value("WORKPLACE").toString().isEmpty());
        QVERIFY(e[i].value("KOD_GAR").isNull());  // a cash operation belongs to no garage
        QVERIFY(e[i].value("MOMENT").toDateTime().isValid());
    }
    const Changes made = changesOf(e[0].value("CHANGES").toString());
    QCOMPARE(number(made.value("SUMMA").second), 1000.0);
    QCOMPARE(made.value("KTOOPL").second, QStringLiteral("Петров"));
    // An insert has no old values.
    QVERIFY(made.value("SUMMA").first.isEmpty());

    // Only what the edit changed, old and new.
    const Changes edited = changesOf(e[1].value("CHANGES").toString());
    // Columns that kept their values are left out of an edit entry.
    QCOMPARE(edited.keys(), QStringList{"SUMMA"});
    QCOMPARE(number(edited.value("SUMMA").first), 1000.0);
    QCOMPARE(number(edited.value("SUMMA").second), 900.5);

    // The deleted row as it was.
    const Changes gone = changesOf(e[2].value("CHANGES").toString());
    QCOMPARE(number(gone.value("SUMMA").first), 900.5);
    QCOMPARE(gone.value("NUMKV").first, QStringLiteral("П-1"));
    // A delete has no new values.
    QVERIFY(gone.value("SUMMA").second.isEmpty());

    // The running number the operation took is a change of the settings row.
    const QList<QVariantMap> sett = entriesAfter(t.dm(), mark, QStringLiteral("SETT"));
    QVERIFY(!sett.isEmpty());
    // Saving the operation also changed NUMP in SETT, and that row is journaled like any other.
    QVERIFY(changesOf(sett[0].value("CHANGES").toString()).contains("NUMP"));
}

void TstJournalTriggers::otherClientIsOutsideTheProgram() {
    TestSession t;
    QVERIFY(logIn(t.dm(), QStringLiteral("admin"), QStringLiteral("649")).good);
    // A garage row for the outside client to change.
    t.dm().unitOfWork([](UnitOfWork& uow) { garage(uow, 1, "15", 1); });
    const qint64 mark = lastEntry(t.dm());
    {
        // Another client of the same file: no program, no context.
        const auto other = fb::Attachment::connect(t.dm().connectionParams());
        UnitOfWork uow(*other);
        uow.exec(QStringLiteral("update GAR set DLINA = 7.25 where KOD = 1"));
        // Setting a column to itself changes nothing, so the trigger writes no entry and only one
        // GAR entry is expected.
        uow.exec(QStringLiteral("update GAR set NUMGAR = NUMGAR where KOD = 1"));  // no change
        uow.transaction().commit();
    }
    const QList<QVariantMap> e = entriesAfter(t.dm(), mark, QStringLiteral("GAR"));
    QCOMPARE(e.size(), 1);
    // An entry from outside the program carries kJournalOutsideProgram as its program user.
    QCOMPARE(e[0].value("PROG_USER").toString(), QString::fromUtf8(kJournalOutsideProgram));
    QCOMPARE(e[0].value("KOD_GAR").toInt(), 1);
    // The entry keeps the garage's number as well as its key.
    QCOMPARE(e[0].value("NUMGAR").toString(), QStringLiteral("15"));
    QCOMPARE(number(changesOf(e[0].value("CHANGES").toString()).value("DLINA").second), 7.25);
}

void TstJournalTriggers::passwordChangeKeepsNoValue() {
    TestSession t;
    const LoginResult who = logIn(t.dm(), QStringLiteral("admin"), QStringLiteral("649"));
    QVERIFY(who.good);
    const qint64 mark = lastEntry(t.dm());
    const QString secret = QStringLiteral("Секрет-2026");
    // changeOwnPassword returns no message on success.
    QVERIFY(!changeOwnPassword(t.dm(), who.userKod, secret, secret).hasMessage());

    const QList<QVariantMap> e = entriesAfter(t.dm(), mark, QStringLiteral("USR"));
    QCOMPARE(e.size(), 1);
    const QString text = e[0].value("CHANGES").toString();
    const Changes c = changesOf(text);
    // Only PS is listed, and both its sides are empty: the entry shows that the password changed
    // but keeps neither value, hashed or plain.
    QCOMPARE(c.keys(), QStringList{"PS"});
    QCOMPARE(c.value("PS"), qMakePair(QString(), QString()));
    QVERIFY(!text.contains(secret));
    QVERIFY(!text.contains(QStringLiteral("$argon2")));
}

void TstJournalTriggers::entriesCannotBeChangedOrDeleted() {
    TestSession t;
    // One garage writes at least one entry, so mark names a real row.
    t.dm().unitOfWork([](UnitOfWork& uow) { garage(uow, 1, "1", 1); });
    const qint64 mark = lastEntry(t.dm());
    QVERIFY(mark > 0);
    // Each statement runs in its own unit of work and must throw: updating an entry, deleting one
    // entry and deleting all of them are each refused.
    for (const QString& sql : {QStringLiteral("update ZHURNAL set PROG_USER = 'x' where KOD = :K"),
                               QStringLiteral("delete from ZHURNAL where KOD = :K"),
                               QStringLiteral("delete from ZHURNAL")}) {
        bool refused = false;
        try {
            t.dm().unitOfWork([&](UnitOfWork& uow) { uow.exec(sql, {{"K", mark}}); });
        } catch (const fb::DbError&) {
            refused = true;
        }
        QVERIFY2(refused, qPrintable(sql));
    }
    // No entry was removed and none was altered.
    QCOMPARE(lastEntry(t.dm()), mark);
    QCOMPARE(t.dm().scalar("select count(*) from ZHURNAL where PROG_USER = 'x'").toInt(), 0);

    // Nor can a client write an entry of its own as the workplaces' user: only the triggers do.
    if (testsRunAsProgramUser()) {
        bool refused = false;
        try {
            t.dm().unitOfWork([&](UnitOfWork& uow) {
                uow.exec(
                    QStringLiteral("insert into ZHURNAL (KOD, MOMENT, TABLE_NAME, KIND) values "
                                   "(1, current_timestamp, 'PLATEZ', 3)"));
            });
        } catch (const fb::DbError&) {
            refused = true;
        }
        QVERIFY(refused);
    }
}

void TstJournalTriggers::removalOfAllGaragesIsCounted() {
    TestSession t;
    t.prv().ZG = 1;
    t.prv().ZK = 2;
    QVERIFY(logIn(t.dm(), QStringLiteral("admin"), QStringLiteral("649")).good);
    // Three garages, each with an owner and a charge, one dues payment for the first garage, and
    // one cash operation with no garage.
    t.dm().unitOfWork([](UnitOfWork& uow) {
        for (int g = 1; g <= 3; ++g) {
            garage(uow, g, QString::number(g), g);
            owner(uow, 20 + g, g, QStringLiteral("Владелец %1").arg(g), 1);
            charge(uow, 10 + g, g, 1000);
        }
        duesPayment(uow, 100, 1, 11, 500);
        cashOperation(uow, 200, 50, "Продажа ключей");  // no garage: stays
    });
    const qint64 mark = lastEntry(t.dm());
    NoProgress none;
    // removeAllGarages reports changed when rows were removed; NoProgress takes its progress
    // reports and shows nothing.
    QVERIFY(removeAllGarages(t.session, none).changed);

    const RowSet after = t.dm().select(
        QStringLiteral("select TABLE_NAME, KIND, CHANGES, PROG_USER from ZHURNAL where KOD > :M "
                       "order by TABLE_NAME"),
        {{"M", mark}});
    QMap<QString, int> counted;
    for (int r = 0; r < after.rowCount(); ++r) {
        // A mass removal writes KIND 4 entries, one per table, each holding its row count in *ROWS
        // instead of one entry per row.
        QCOMPARE(after.value(r, "KIND").toInt(), 4);
        QCOMPARE(after.value(r, "PROG_USER").toString(), QStringLiteral("Администратор"));
        const Changes c = changesOf(after.value(r, "CHANGES").toString());
        counted.insert(after.value(r, "TABLE_NAME").toString(), c.value("*ROWS").second.toInt());
    }
    // Three garages, three owners and three charges are counted, and PLATEZ counts only the dues
    // payment; the cash operation without a garage is not counted.
    const QMap<QString, int> expected = {{"GAR", 3}, {"VLAD", 3}, {"NACHISL", 3}, {"PLATEZ", 1}};
    QCOMPARE(counted, expected);
    // What was written before stays.
    QVERIFY(t.dm()
                .scalar("select count(*) from ZHURNAL where KOD <= :M and KIND = 1", {{"M", mark}})
                .toInt() >= 10);
}

void TstJournalTriggers::triggersWatchEveryColumn() {
    // Each journaled table's trigger compares every column the file has (the password only
    // as changed or not), and a change of every column at its widest fits the journal.
    TestSession t;
    // CHANGES is declared exactly kJournalChangesWidth characters wide.
    QCOMPARE(t.dm()
                 .scalar("select f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS rf join "
                         "RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE where "
                         "rf.RDB$RELATION_NAME = 'ZHURNAL' and rf.RDB$FIELD_NAME = 'CHANGES'")
                 .toInt(),
             kJournalChangesWidth);
    // Each trigger's longest possible CHANGES text must fit that width.
    for (const JournalTrigger& trigger : journalTriggers())
        QVERIFY2(
            trigger.longestChanges <= kJournalChangesWidth,
            qPrintable(QStringLiteral("%1: %2").arg(trigger.name).arg(trigger.longestChanges)));
    // Each journaled table needs a trigger named JRN_ plus the table name, whose source compares
    // every column with "is distinct from", so a change to or from null also counts.
    for (const QString& table : journaledTables()) {
        // Names are trimmed because the system tables pad them with spaces.
        const RowSet columns = t.dm().select(
            QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where "
                           "RDB$RELATION_NAME = :T"),
            {{"T", table}});
        const QString source =
            t.dm()
                .scalar(QStringLiteral("select RDB$TRIGGER_SOURCE from RDB$TRIGGERS where "
                                       "RDB$TRIGGER_NAME = :N"),
                        {{"N", QStringLiteral("JRN_") + table}})
                .toString();
        QVERIFY2(!source.isEmpty(), qPrintable(table));
        for (int r = 0; r < columns.rowCount(); ++r) {
            const QString c = columns.value(r, 0).toString();
            QVERIFY2(source.contains(QStringLiteral("new.%1 is distinct from old.%1").arg(c)),
                     qPrintable(table + u'.' + c));
        }
    }
}

void TstJournalTriggers::upgradedFileGetsTheJournal() {
    // Upgrading a file needs an account that may change its schema.
    if (testsRunAsProgramUser())
        QSKIP("the workplaces' user does not upgrade a file");
    // LegacyDb builds a file without the journal, holding one program user.
    LegacyDb legacy({{1, QStringLiteral("admin"), QStringLiteral("649")}});
    const auto att = fb::Attachment::connect(DbCredentials().connectionParams(legacy.path()));
    const SchemaUpgrade done = upgradeSchema(*att);
    QVERIFY(done.createdTables.contains(QStringLiteral("ZHURNAL")));
    // ZHURNAL_READ_ONLY is the only other object the upgrade creates.
    QCOMPARE(done.createdObjects, QStringList{"ZHURNAL_READ_ONLY"});
    // One trigger is created for each entry of journalTriggers().
    QCOMPARE(done.createdTriggers.size(), int(journalTriggers().size()));

    int kod = 0;
    // Inserts one garage with a fresh key, counts the GAR entries inside the same transaction,
    // then commits.
    auto garageEntries = [&] {
        UnitOfWork uow(*att);
        uow.exec(QStringLiteral("insert into GAR (KOD, NUMGAR) values (:K, '7')"), {{"K", ++kod}});
        const int n = uow.scalar(QStringLiteral("select count(*) from ZHURNAL where "
                                                "TABLE_NAME = 'GAR'"))
                          .toInt();
        uow.transaction().commit();
        return n;
    };
    QCOMPARE(garageEntries(), 1);

    // A trigger switched off or rewritten is put back by the next open; the rest stays.
    att->executeImmediate(QStringLiteral("alter trigger JRN_GAR inactive"));
    att->executeImmediate(QStringLiteral(
        "create or alter trigger JRN_PLATEZ for PLATEZ active after insert position 100 as "
        "begin end"));
    // Still 1 after the second insert, because the trigger was off.
    QCOMPARE(garageEntries(), 1);  // nothing written while it was off
    const SchemaUpgrade again = upgradeSchema(*att);
    // Only the two damaged triggers are recreated.
    QCOMPARE(again.createdTriggers, (QStringList{"JRN_GAR", "JRN_PLATEZ"}));
    // With JRN_GAR restored, the third insert is journaled.
    QCOMPARE(garageEntries(), 2);
    // A third upgrade finds nothing left to do.
    QVERIFY(upgradeSchema(*att).changedNothing());
}

QTEST_GUILESS_MAIN(TstJournalTriggers)
#include "tst_journal_triggers.moc"
