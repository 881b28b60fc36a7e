/*
 * Each test starts from the same fixture that init writes: two garages with owners, dues charges,
 * one payment and one electricity reading. It then runs the register or cash journal export
 * through the session. savedQuietly checks the outcome against the fake shell, and written() reads
 * back the last file the shell was asked to open. Tests that change service flags go through
 * setServices, which reopens the settings so the export sees the new columns. cleanup drops the
 * session, so no test sees another's rows.
 */
#include <QtTest>
#include "core/rights.h"
#include "data/datasets.h"
#include "register/register_model.h"
#include "register/register_query.h"
#include "sheets/cash_export.h"
#include "sheets/register_export.h"
#include "sheets/sheets_texts.h"
#include "sheets/xlsx_reader.h"
#include "tests/support/rows.h"
#include "tests/support/saved_file.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The register and cash journal exports as the written workbook holds them: title, header,
// rows, the debt columns of the services switched on, the framed block and its widths.
class TstExports : public QObject {
    Q_OBJECT

  private slots:
    // The expected texts assume this locale: a comma in "150,00" and day.month.year dates. It is
    // set once for the whole run.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void init();
    void cleanup();
    void registerColumnsFollowTheServices_data();
    void registerColumnsFollowTheServices();
    void registerRowsAndDebtTexts();
    void registerOfAnEmptySelection();
    void registerNeedsTheCashRight();
    void cashJournal();
    void cashJournalEmpty();
    void nothingOpensTheFile();

  private:
    // The workbook behind the last path the shell was asked to open. qFatal ends the whole run,
    // not just one test, when nothing was opened or the file does not parse.
    ReadSheet written();
    // The arguments follow the SETT columns CHV_ACT, E_ACT, HV_ACT, GV_ACT, O_ACT in that order.
    void setServices(int chv, int e, int hv, int gv, int o);
    RowSet registerRows();
    // Rebuilt in init and reset in cleanup, so each test gets a fresh database.
    std::unique_ptr<TestSession> s_;
};

void TstExports::init() {
    s_ = std::make_unique<TestSession>();
    // View level on ZK is what the exports need here; registerNeedsTheCashRight drops it to 0 to
    // see the refusal.
    s_->prv().ZK = kLevelView;
    s_->dm().unitOfWork([](UnitOfWork& uow) {
        // Garage 2 overpaid its dues by 150; garage 1 owes 150 and 3 units of electricity.
        garage(uow, 1, "1", 1, "Кирпич");
        garage(uow, 2, "2", 2, "Блок");
        amend(uow, "GAR", 1, {{"INV", "0012"}, {"NUMRD", "3"}});
        owner(uow, 1, 1, "Иванов Иван", 1, "Ветеран");
        amend(uow, "VLAD", 1,
              {{"TELKON", "8-900-1"},
               {"NUMLGOT", "77"},
               {"BIRTHDAY", QDateTime(QDate(1950, 5, 9), QTime())}});
        owner(uow, 2, 2, "Петров Пётр", 1);
        charge(uow, 1, 1, 150);
        charge(uow, 2, 2, 100);
        duesPayment(uow, 1, 2, 2, 250);
        // Three units read for garage 1 only, so its electricity debt is "3" and garage 2's is
        // "0".
        reading(uow, 1, 1, 2, 3);
    });
}

void TstExports::cleanup() {
    s_.reset();
}

ReadSheet TstExports::written() {
    if (s_->shell.opened.isEmpty())
        qFatal("nothing was opened");
    const std::optional<ReadSheet> r = readXlsx(s_->shell.opened.last());
    if (!r)
        qFatal("the opened file is no workbook");
    return *r;
}

void TstExports::setServices(int chv, int e, int hv, int gv, int o) {
    s_->dm().unitOfWork([&](UnitOfWork& uow) {
        amend(uow, "SETT", 1,
              {{"CHV_ACT", chv}, {"E_ACT", e}, {"HV_ACT", hv}, {"GV_ACT", gv}, {"O_ACT", o}});
    });
    // Without this the session keeps the flags it read before the update.
    s_->dm().reopenSett();
}

RowSet TstExports::registerRows() {
    return loadRegister(s_->dm(), registerResetQuery(), s_->session.spot);
}

void TstExports::registerColumnsFollowTheServices_data() {
    QTest::addColumn<QList<int>>("flags");  // CHV_ACT, E_ACT, HV_ACT, GV_ACT, O_ACT
    QTest::addColumn<QStringList>("debtHeaders");
    QTest::newRow("all five") << QList<int>{1, 1, 1, 1, 1}
                              << QStringList{"Взносы долг", "Эл-во долг", "Хол. вода долг",
                                             "Гор. вода долг", "Отопление долг"};
    QTest::newRow("none") << QList<int>{0, 0, 0, 0, 0} << QStringList{};
    QTest::newRow("heating off") << QList<int>{1, 1, 1, 1, 0}
                                 << QStringList{"Взносы долг", "Эл-во долг", "Хол. вода долг",
                                                "Гор. вода долг"};
    // Only a flag of exactly 1 adds its column.
    QTest::newRow("flag 2, gaps closed")
        << QList<int>{0, 2, 1, 0, 1} << QStringList{"Хол. вода долг", "Отопление долг"};
}

void TstExports::registerColumnsFollowTheServices() {
    QFETCH(QList<int>, flags);
    QFETCH(QStringList, debtHeaders);
    setServices(flags[0], flags[1], flags[2], flags[3], flags[4]);
    const Outcome done = exportRegister(s_->session, registerRows());
    QVERIFY(savedQuietly(done, s_->shell));
    const ReadSheet r = written();

    const QStringList fixed{"Инв. №",  "№ гар.",    "№ ряда", "Тип",   "Ответственный",
                            "Телефон", "ДР отв-го", "Льгота", "№ уд-я"};
    // For example, all five flags give 9 + 5 = 14, "none" gives 9, and "flag 2, gaps closed" gives
    // 9 + 2 = 11.
    const int last = fixed.size() + debtHeaders.size();
    QStringList headers;
    // Reads one column past the last, which must be empty, to show no extra header is written.
    for (int c = 1; c <= last + 1; ++c)
        headers << r.text(4, c);
    QCOMPARE(headers, fixed + debtHeaders + QStringList{QString()});
    // The frame, the medium header line and the fitted widths end at the last column.
    const int lastRow = 6;
    QCOMPARE(r.style(4, last).border, BorderWeight::Medium);
    QCOMPARE(r.style(5, 1).border, BorderWeight::Thin);
    QCOMPARE(r.style(lastRow, last).border, BorderWeight::Thin);
    QCOMPARE(r.style(4, last + 1).border, BorderWeight::None);
    QCOMPARE(r.style(lastRow, last + 1).border, BorderWeight::None);
    QVERIFY(r.columnWidths.contains(last));
    QVERIFY(!r.columnWidths.contains(last + 1));
    // The title and the text block keep their fixed spans.
    QVERIFY(r.hasMerge("A2:K2"));
    QVERIFY(r.hasMerge("A3:K3"));
    // Column 11 is centred whatever the count of debt columns.
    QCOMPARE(r.style(4, 11).hAlign, HAlign::Center);
    // The text style runs to column 14 on every row case, including "none" where the last column
    // is 9.
    QVERIFY(r.style(lastRow, 14).text);
    QVERIFY(!r.style(lastRow, 15).text);
}

void TstExports::registerRowsAndDebtTexts() {
    setServices(1, 1, 0, 0, 0);
    RowSet rows = registerRows();
    rows.sortCustom("NUMGARN");
    rows.sortCustom("NUMGARN");  // the grid shows them descending
    QVERIFY(savedQuietly(exportRegister(s_->session, rows), s_->shell));
    const ReadSheet r = written();
    QCOMPARE(r.text(2, 1), QStringLiteral("Экспорт данных за 01.03.2024"));
    QVERIFY(r.style(2, 1).bold);
    QCOMPARE(r.style(2, 1).fontSize, 16);
    // The database's order, not the grid's.
    const RowSet fetched = registerRows();
    for (int i = 0; i < fetched.rowCount(); ++i)
        QCOMPARE(r.text(5 + i, 2), fetched.value(i, "NUMGAR").toString());
    // Garage 1 lands on row 5 or 6 depending on the order the database returns.
    const int first = fetched.value(0, "KOD").toInt() == 1 ? 5 : 6;
    const int second = first == 5 ? 6 : 5;
    // With dues and electricity on, the row has 9 fixed columns, then the dues debt "150,00", then
    // the electricity debt "3".
    const QStringList garage1{"0012",        "1",       "3",          "Кирпич",
                              "Иванов Иван", "8-900-1", "09.05.1950", "Ветеран",
                              "77",          "150,00",  "3"};
    for (int c = 0; c < garage1.size(); ++c)
        QCOMPARE(r.text(first, c + 1), garage1[c]);
    QCOMPARE(r.text(second, 10), QStringLiteral("+150,00"));  // an overpayment keeps its sign
    QVERIFY(r.style(second, 10).text);
    // Kept as text, not a number, so the "+" survives.
    QVERIFY(!r.number(second, 10));
    // The birthday is a date the sheet sorts by the calendar.
    QCOMPARE(r.number(first, 7).value_or(qQNaN()), 18392.0);  // 9 May 1950
    QCOMPARE(r.text(second, 11), QStringLiteral("0"));
}

void TstExports::registerOfAnEmptySelection() {
    setServices(1, 1, 1, 1, 1);
    RowSet rows = registerRows();
    // The columns stay but no rows are left, so only the header is written; all five flags make it
    // 14 columns wide.
    rows.clearRows();
    QVERIFY(savedQuietly(exportRegister(s_->session, rows), s_->shell));
    const ReadSheet r = written();
    QCOMPARE(r.lastRow(), 4);
    QCOMPARE(r.text(4, 14), QStringLiteral("Отопление долг"));
    QCOMPARE(r.style(4, 14).border, BorderWeight::Medium);
    // No frame below the header when there are no rows.
    QCOMPARE(r.style(5, 1).border, BorderWeight::None);
}

void TstExports::registerNeedsTheCashRight() {
    // With no cash right the export stops before writing: nothing is opened and no Export folder
    // is made.
    s_->prv().ZK = 0;
    const Outcome refused = exportRegister(s_->session, registerRows());
    QCOMPARE(refused.message, QString(kNoRightsMessage));
    QVERIFY(s_->shell.opened.isEmpty());
    QVERIFY(!QDir(s_->session.trueCurrentDir + "Export").exists());
}

void TstExports::cashJournal() {
    s_->dm().unitOfWork([](UnitOfWork& uow) {
        // Key 10, an expense of 300 on 3 February. The fixture's dues payment of 250 is the other
        // row in the window.
        cashOperation(uow, 10, -300, "Канцтовары", "Кассир",
                      QDateTime(QDate(2024, 2, 3), QTime(9, 0)));
        amend(uow, "PLATEZ", 10, {{"NUMPP", 41}, {"NUMKV", "К-7"}, {"PRIM", "чек"}});
    });
    RowSet rows = s_->dm().open(ds::Platez(), {{"D1", QDateTime(QDate(2024, 2, 1), QTime())},
                                               {"D2", QDateTime(QDate(2024, 3, 1), QTime())}});
    // D1 and D2 select the rows; the dates passed to exportCashJournal appear in the title checked
    // below.
    QCOMPARE(rows.rowCount(), 2);
    rows.sortCustom("SUMMA");  // the grid's order does not matter
    const Outcome done =
        exportCashJournal(s_->session, rows, QDate(2024, 2, 1), QDate(2024, 2, 29));
    QVERIFY(savedQuietly(done, s_->shell));
    const ReadSheet r = written();
    QCOMPARE(r.text(2, 1), QStringLiteral("Кассовые операции (с 01.02.2024 по 29.02.2024)"));
    QVERIFY(r.hasMerge("A2:G2"));
    QStringList headers;
    for (int c = 1; c <= 7; ++c)
        headers << r.text(4, c);
    QCOMPARE(headers, (QStringList{"№ п/п", "№ плат.", "Дата", "Сумма", "Назначение", "Примечание",
                                   "Оплатил"}));
    // Newest first: the expense of 3 February above the dues payment of 1 February.
    const QStringList expense{"41", "К-7", "03.02.2024", "-300", "Канцтовары", "чек", "Кассир"};
    for (int c = 0; c < expense.size(); ++c)
        QCOMPARE(r.text(5, c + 1), expense[c]);
    QCOMPARE(r.text(6, 4), QStringLiteral("250"));
    QCOMPARE(r.text(6, 7), QStringLiteral("Петров Пётр"));
    // A dues payment's purpose ends with its garage number.
    QVERIFY(r.text(6, 5).endsWith(QStringLiteral(" / Гараж №2")));
    QCOMPARE(r.style(4, 7).border, BorderWeight::Medium);
    QCOMPARE(r.style(6, 7).border, BorderWeight::Thin);
    // The frame stops at the seventh column.
    QCOMPARE(r.style(6, 8).border, BorderWeight::None);
    // Numbers and dates as such, so that the sheet sums "Сумма" and sorts "Дата" by the
    // calendar; the receipt number stays text.
    QCOMPARE(r.number(5, 1).value_or(qQNaN()), 41.0);
    QCOMPARE(r.number(5, 3).value_or(qQNaN()), 45325.0);  // 3 February 2024
    QVERIFY(r.style(5, 3).date);
    QCOMPARE(r.number(5, 4).value_or(qQNaN()), -300.0);
    QCOMPARE(r.number(6, 4).value_or(qQNaN()), 250.0);
    QVERIFY(!r.style(6, 4).text);
    QVERIFY(!r.number(5, 2));
}

void TstExports::cashJournalEmpty() {
    // No operations fall in 2030, so the journal is empty.
    const RowSet rows =
        s_->dm().open(ds::Platez(), {{"D1", QDateTime(QDate(2030, 1, 1), QTime())},
                                     {"D2", QDateTime(QDate(2030, 2, 1), QTime())}});
    QVERIFY(savedQuietly(
        exportCashJournal(s_->session, rows, QDate(2030, 1, 1), QDate(2030, 1, 31)), s_->shell));
    const ReadSheet r = written();
    // Only the header row remains, still with its medium border.
    QCOMPARE(r.lastRow(), 4);
    QCOMPARE(r.style(4, 1).border, BorderWeight::Medium);
}

void TstExports::nothingOpensTheFile() {
    // The shell reports failure to open the file. The message then names the Export folder, and
    // the written file stays on disk.
    s_->shell.succeed = false;
    const Outcome done = exportRegister(s_->session, registerRows());
    QVERIFY(done.message.contains(QStringLiteral("Export")));
    QVERIFY(QFile::exists(s_->shell.opened.last()));
}

// The tests need no windows, only an application object.
QTEST_GUILESS_MAIN(TstExports)
#include "tst_exports.moc"
