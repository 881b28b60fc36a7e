/*
 * Tests the change journal's non-window logic on a seeded session: which entries loadChangeJournal
 * returns for a ChangeJournalFilter, the texts of a loaded entry, the list of users, the readable
 * lines journalChangeLines builds from recorded changes, the refusal below the users' change
 * level, the garage check of an entry and the sheet made from loaded rows. Each test builds its
 * own Entries fixture, which writes six journal entries in one unit of work and keeps their keys
 * by name. listed() maps the keys of a loaded row set back to those names, so journal rows outside
 * the fixture do not affect the comparisons.
 */
#include <QtTest>
#include "admin/change_journal_query.h"
#include "admin/change_journal_texts.h"
#include "sheets/change_journal_sheet.h"
#include "sheets/sheet.h"
#include "tests/support/journal_entries.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// Lets the filter be a QTest data column and be read back with QFETCH in filters().
Q_DECLARE_METATYPE(ChangeJournalFilter)

// The change journal's logic: which entries each filter lets through, how the recorded
// changes read, who may read them.
class TstChangeJournal : public QObject {
    Q_OBJECT

  private slots:
    // The expected texts use Russian number and date formatting, such as a comma for decimals and
    // a narrow no-break space between thousands, so the default locale must be set before any test
    // formats a value.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void filters_data();
    void filters();
    void entryTexts();
    void usersToChooseFrom();
    void changeLines_data();
    void changeLines();
    void refusedBelowUsersChangeLevel_data();
    void refusedBelowUsersChangeLevel();
    void garageOfAnEntry();
    void sheetOfTheShownEntries();
};

namespace {

// Every fixture moment falls in 2024, a leap year, so month and day place it; the time defaults to
// 10:00:00.
QDateTime at(int month, int day, int hour = 10, int minute = 0, int second = 0) {
    return QDateTime(QDate(2024, month, day), QTime(hour, minute, second));
}

const QString kIvanova = QStringLiteral("Иванова И.И.");
const QString kPetrov = QStringLiteral("Петров П.П.");

// Entries around February 2024 (a leap year), named by what sets them apart.
struct Entries : TestSession {
    // Key returned by journalEntry for each fixture entry, by name; listed() turns keys back into
    // names with key(), which needs the keys to be distinct.
    QMap<QString, qint64> kod;

    Entries() {
        // SP at the edit level lets the session read the journal; refusedBelowUsersChangeLevel
        // lowers it to see the refusal.
        prv().SP = kLevelEdit;
        dm().unitOfWork([this](UnitOfWork& uow) {
            // Only garage key 1 ("12А") is created, so the entry "last" names garage key 2 with no
            // garage row, which garageOfAnEntry relies on.
            garage(uow, 1, "12А", 12);
            const QString sum = journalChange("SUMMA", "1000.000000000000", "900.000000000000");
            // "first" sits at midnight of 1 February and "last" at 23:59:59 on the 29th, testing
            // both edges; "before" and "after" lie one second outside them.
            kod["first"] =
                journalEntry(uow, {at(2, 1, 0, 0), kIvanova, "PLATEZ", 1,
                                   journalChange("SUMMA", "", "1000.000000000000"), 1, "12А"});
            kod["edit"] = journalEntry(uow, {at(2, 15), kPetrov, "PLATEZ", 2, sum, 1, "12А"});
            kod["last"] = journalEntry(uow, {at(2, 29, 23, 59, 59), kIvanova, "NACHISL", 3,
                                             journalChange("SUMMA", "500", ""), 2, "7"});
            kod["user"] =
                journalEntry(uow, {at(2, 20), kPetrov, "USR", 2, journalChange("PS", "", "")});
            kod["before"] = journalEntry(uow, {at(1, 31, 23, 59, 59), kPetrov, "GAR", 4,
                                               journalChange("*ROWS", "", "2000")});
            kod["after"] =
                journalEntry(uow, {at(3, 1, 0, 0), QString::fromUtf8(kOutsideProgramUser), "SPRCEN",
                                   2, journalChange("EE", "5.5", "6")});
        });
    }

    // Mine among the entries of the filter, by name, in the order listed.
    QStringList listed(const ChangeJournalFilter& f) {
        // A refused or failed load gives a one-item list holding its message, so a failure shows
        // in QCOMPARE as that text.
        const Result<RowSet> rows = loadChangeJournal(session, f);
        if (!rows)
            return {rows.outcome.message};
        QStringList names;
        // journalKeysAmong keeps only the fixture's keys, in the row set's order, so the names
        // come out in the order the journal lists them.
        for (qint64 k : journalKeysAmong(*rows, kod.values()))
            names << kod.key(k);
        return names;
    }
};

ChangeJournalFilter february() {
    return ChangeJournalFilter{{QDate(2024, 2, 1), QDate(2024, 2, 29)}};
}

}  // namespace

void TstChangeJournal::filters_data() {
    QTest::addColumn<ChangeJournalFilter>("filter");
    QTest::addColumn<QStringList>("names");
    // Newest first: last (29th), user (20th), edit (15th), first (1st); before and after are left
    // out.
    const QStringList wholeMonth{"last", "user", "edit", "first"};
    QTest::newRow("month: both edges in, newest first, neighbours out") << february() << wholeMonth;
    ChangeJournalFilter f = february();
    // from equal to to: the single day 29 February, whose entry at 23:59:59 must still count, so
    // the end date covers its whole day.
    f.period.from = QDate(2024, 2, 29);
    QTest::newRow("the last day whole") << f << QStringList{"last"};
    f = february();
    f.user = kIvanova;
    QTest::newRow("user") << f << QStringList{"last", "first"};
    f = ChangeJournalFilter{{QDate(2024, 3, 1), QDate(2024, 3, 31)}};
    // The entry by the user from outside the program is the only one in March.
    f.user = QString::fromUtf8(kOutsideProgramUser);
    QTest::newRow("outside the program") << f << QStringList{"after"};
    f = february();
    // A lowercase letter and surrounding blanks still match "12А" of edit and first; "last" has
    // garage "7".
    f.numGar = QStringLiteral(" 12а ");
    QTest::newRow("garage number whole, any case, blanks aside")
        << f << QStringList{"edit", "first"};
    // "1" fits no entry, although edit and first carry garage key 1, so the match is on the whole
    // garage number text, not a prefix or the key.
    f.numGar = QStringLiteral("1");
    QTest::newRow("garage number is not a prefix") << f << QStringList{};
    // Quote and percent sign in the number must be matched as plain characters, so nothing fits.
    f.numGar = QStringLiteral("12'А%");
    QTest::newRow("quote and percent are plain text") << f << QStringList{};
    f = february();
    f.kind = int(JournalKind::Changed);
    QTest::newRow("kind") << f << QStringList{"user", "edit"};
    f = february();
    f.table = QStringLiteral("PLATEZ");
    QTest::newRow("table") << f << QStringList{"edit", "first"};
    // The period spans January to March, so only the user, table, kind and garage filters narrow
    // the result to edit.
    f = ChangeJournalFilter{{QDate(2024, 1, 1), QDate(2024, 3, 31)}};
    f.user = kPetrov;
    f.table = QStringLiteral("PLATEZ");
    f.kind = int(JournalKind::Changed);
    f.numGar = QStringLiteral("12А");
    QTest::newRow("every filter at once") << f << QStringList{"edit"};
    f.kind = int(JournalKind::Added);
    QTest::newRow("every filter at once, none fits") << f << QStringList{};
    // A period whose start is after its end gives no entries; since listed() returns a failed
    // load's message, the empty list also shows the load itself succeeded.
    f = ChangeJournalFilter{{QDate(2024, 3, 1), QDate(2024, 2, 1)}};
    QTest::newRow("по before с") << f << QStringList{};
}

void TstChangeJournal::filters() {
    QFETCH(ChangeJournalFilter, filter);
    QFETCH(QStringList, names);
    Entries e;
    QCOMPARE(e.listed(filter), names);
}

void TstChangeJournal::entryTexts() {
    Entries e;
    const Result<RowSet> rows = loadChangeJournal(e.session, february());
    QVERIFY(rows);
    // findRow gives a negative row when the key is absent, checked before reading values.
    const int row = rows->findRow("KOD", e.kod["edit"]);
    QVERIFY(row >= 0);
    QCOMPARE(rows->value(row, kJournalWhatColumn).toString(), QString("Платежи: изменено"));
    QCOMPARE(rows->value(row, kJournalLinesColumn).toString(),
             QString("Сумма: 1\u202F000,00 → 900,00"));
    QCOMPARE(rows->value(row, "PROG_USER").toString(), kPetrov);
    QCOMPARE(rows->value(row, "NUMGAR").toString(), QString("12А"));

    // The window opens on the month of the day.
    const ChangeJournalFilter start = defaultJournalFilter(QDate(2024, 2, 14));
    QCOMPARE(start.period.from, QDate(2024, 2, 1));
    QCOMPARE(start.period.to, QDate(2024, 2, 29));
    QVERIFY(!start.user && start.numGar.isEmpty() && start.kind == 0 && start.table.isEmpty());
}

void TstChangeJournal::usersToChooseFrom() {
    Entries e;
    const Result<QStringList> users = changeJournalUsers(e.session);
    QVERIFY(users);
    // Other entries may add users, so only the fixture's three are kept before comparing; Petrov
    // and Ivanova each have several entries, so the comparison also checks each name appears once.
    const QStringList mine{QString::fromUtf8(kOutsideProgramUser), kIvanova, kPetrov};
    QStringList shown;
    for (const QString& u : *users)
        if (mine.contains(u))
            shown << u;
    QCOMPARE(shown, mine);  // once each, in Russian order
}

void TstChangeJournal::changeLines_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("changes");
    QTest::addColumn<QStringList>("lines");
    const int added = int(JournalKind::Added);
    const int changed = int(JournalKind::Changed);
    const int deleted = int(JournalKind::Deleted);
    // 0.1000000000000000 reads as money with two decimals: 0,10.
    QTest::newRow("money changed")
        << "PLATEZ" << changed << journalChange("SUMMA", "1000.000000000000", "0.1000000000000000")
        << QStringList{"Сумма: 1\u202F000,00 → 0,10"};
    // KOD is left out of the lines, the codes TIPOPER 1 and BEZNAL 0 become words, and a date with
    // a zero time shows the date alone.
    QTest::newRow("added payment: captions, codes in words, its key left out")
        << "PLATEZ" << added
        << journalChange("KOD", "", "5") + journalChange("SUMMA", "", "1234567.891000000") +
               journalChange("DATPL", "", "2026-12-14 00:00:00.0000") +
               journalChange("TIPOPER", "", "1") + journalChange("BEZNAL", "", "0") +
               journalChange("NUMPP", "", "17")
        << QStringList{"Сумма: 1\u202F234\u202F567,89", "Дата: 14.12.2026",
                       "Вид платежа: Членские взносы", "Вид операции: Наличная", "№ п/п: 17"};
    // For a deletion the old values are read; these columns keep their significant decimals, so
    // 1234567.891 keeps three and 0.1 keeps one, unlike money columns.
    QTest::newRow("deleted reading: old values, numbers without trailing zeros")
        << "NACHISL_RES" << deleted
        << journalChange("NOVPOK", "1234567.891000000", "") +
               journalChange("NACH", "0.1000000000000000", "") + journalChange("TIPRES", "2", "")
        << QStringList{"Новое пок-е: 1234567,891", "Начислено: 0,1", "Ресурс: Электроэнергия"};
    // A time other than midnight is shown to the second, and an empty side of a change shows as a
    // dash.
    QTest::newRow("a date with its time, an empty value")
        << "VLAD" << changed
        << journalChange("DATOT", "", "2026-12-14 02:03:51.4840") +
               journalChange("TELKON", "+7 900", "")
        << QStringList{"Дата отчуждения: — → 14.12.2026 02:03:51", "Контактный тел.: +7 900 → —"};
    QTest::newRow("password: that it changed, never a value")
        << "USR" << changed << journalChange("PS", "", "") + journalChange("SP", "1", "2")
        << QStringList{"Пароль изменён", "Справочник пользователей: Просмотр → Изменение"};
    // Even with both values recorded, a PS change yields only the fact that it changed.
    QTest::newRow("password recorded with values still shows none")
        << "USR" << changed << journalChange("PS", "old-secret", "$argon2id$new")
        << QStringList{"Пароль изменён"};
    // The *ROWS pseudo-column of an AllDeleted entry gives the number of removed rows, grouped by
    // thousands.
    QTest::newRow("all rows removed: the count")
        << "GAR" << int(JournalKind::AllDeleted) << journalChange("*ROWS", "", "2000")
        << QStringList{"Удалено записей: 2\u202F000"};
    QTest::newRow("meter strip, price and service flag")
        << "GAR" << changed << journalChange("SO2", "П-1", "П-2")
        << QStringList{"Отопление: № пломбы: П-1 → П-2"};
    QTest::newRow("settings flag and price")
        << "SETT" << changed
        << journalChange("E_ACT", "1", "0") + journalChange("VZNOSM", "100", "120.5")
        << QStringList{"Учёт взносов: Электричество: да → нет",
                       "Размер взноса за м2: 100,00 → 120,50"};
    // An unknown column shows its own name and raw values; an unknown code (9) shows as its digits
    // while the known 6 is named.
    QTest::newRow("unknown column and code by their text")
        << "PLATEZ" << changed
        << journalChange("NEWCOL", "a", "b") + journalChange("TIPOPER", "9", "6")
        << QStringList{"NEWCOL: a → b", "Вид платежа: 9 → Кассовая операция"};
    // An empty changes string gives no lines.
    QTest::newRow("nothing recorded") << "GAR" << changed << QString() << QStringList{};
}

void TstChangeJournal::changeLines() {
    QFETCH(QString, table);
    QFETCH(int, kind);
    QFETCH(QString, changes);
    QFETCH(QStringList, lines);
    QCOMPARE(journalChangeLines(table, kind, changes), lines);
}

void TstChangeJournal::refusedBelowUsersChangeLevel_data() {
    QTest::addColumn<int>("level");
    QTest::newRow("none") << 0;
    QTest::newRow("view") << kLevelView;
}

void TstChangeJournal::refusedBelowUsersChangeLevel() {
    QFETCH(int, level);
    Entries e;
    // fromRow({}) clears all rights; every right is then set to edit and only SP lowered, so any
    // refusal comes from SP alone.
    e.prv() = Prv::fromRow({});
    for (int r = 0; r < kRightCount; ++r)
        e.prv().setLevel(Right(r), kLevelEdit);
    e.prv().SP = level;
    const QString refused = QString::fromUtf8(kNoRightsMessage);
    // Each of the four entry points refuses with the same message; export is given an empty
    // RowSet, since it must refuse before using it.
    QCOMPARE(loadChangeJournal(e.session, february()).outcome.message, refused);
    QCOMPARE(changeJournalUsers(e.session).outcome.message, refused);
    QCOMPARE(checkJournalGarage(e.session, 1).message, refused);
    QCOMPARE(exportChangeJournal(e.session, RowSet(), february().period).message, refused);
    // The refused export opened no file.
    QVERIFY(e.shell.opened.isEmpty());
}

void TstChangeJournal::garageOfAnEntry() {
    Entries e;
    // A null value and the key -1 both give no garage key.
    QVERIFY(!journalGarageKey(QVariant()));
    QVERIFY(!journalGarageKey(-1));  // a cash operation
    QCOMPARE(journalGarageKey(1), std::optional<int>(1));
    // Garage 1 exists, so no message; garage 2 was never created, so the check reports it gone.
    QVERIFY(!checkJournalGarage(e.session, 1).hasMessage());
    const Outcome gone = checkJournalGarage(e.session, 2);
    QCOMPARE(gone.message, QString::fromUtf8(kJournalGarageGoneMessage));
}

void TstChangeJournal::sheetOfTheShownEntries() {
    Entries e;
    ChangeJournalFilter f = february();
    f.table = QStringLiteral("PLATEZ");
    const Result<RowSet> rows = loadChangeJournal(e.session, f);
    QVERIFY(rows);
    // The title is in row 2, headers in row 4 and entries from row 5, so the last row is 4 plus
    // the row count and an entry's sheet row is 5 plus its row index.
    const Sheet sheet = changeJournalSheet(*rows, f.period);
    QCOMPARE(sheet.cell(2, 1), QString("Журнал изменений (с 01.02.2024 по 29.02.2024)"));
    QCOMPARE(sheet.cell(4, 6), QString("Изменения"));
    QCOMPARE(sheet.lastRow(), 4 + rows->rowCount());
    const int edit = 5 + rows->findRow("KOD", e.kod["edit"]);
    // The moment is written as dd.MM.yyyy hh:mm:ss.
    QCOMPARE(sheet.cell(edit, 1), QString("15.02.2024 10:00:00"));
    QCOMPARE(sheet.cell(edit, 2), kPetrov);
    QCOMPARE(sheet.cell(edit, 4), QString("12А"));
    QCOMPARE(sheet.cell(edit, 5), QString("Платежи: изменено"));
    QCOMPARE(sheet.cell(edit, 6), QString("Сумма: 1\u202F000,00 → 900,00"));
}

QTEST_GUILESS_MAIN(TstChangeJournal)
#include "tst_change_journal.moc"
