/*
 * Builds one cash desk with operations before, inside and after a three-day period, then checks
 * the cash book drawn from it: the day blocks and summary text, the kopeck rounding of the carried
 * balance, the rights on reading and saving, the xlsx sheet written, the window, and the journal
 * total split into cash and bank. Each test constructs its own Desk and reads or writes the book
 * through the session. The expected texts assume the Russian locale set in initTestCase.
 */
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include "app/main_menu.h"
#include "cash/cash_book.h"
#include "sheets/tcash_book.h"
#include "cash/tcashtab.h"
#include "core/rights.h"
#include "sheets/cash_book_sheet.h"
#include "sheets/sheets_texts.h"
#include "sheets/xlsx_reader.h"
#include "tests/support/rows.h"
#include "tests/support/saved_file.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The cash book over cash and bank operations of several days: balances carried from the
// days before, day blocks, the sheet as written, the window, the rights; and the journal's
// total taken apart into cash and bank.
class TstCashBook : public QObject {
    Q_OBJECT

  private slots:
    // The Russian locale gives the expected texts their comma decimals and the narrow no-break
    // space that groups thousands, as in 1 150,50.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void dayBlocks_data();
    void dayBlocks();
    void balanceCarriedInKopecksAsTheLinesShowThem();
    void rights_data();
    void rights();
    void sheetAsWritten();
    void emptyPeriodWritesNothing();
    void window();
    void journalTotalApart();
};

namespace {

// Leaving out the hour gives midnight, so such operations sort before the ones made at 10 or 11
// o'clock on the same day.
QDateTime at(int month, int day, int hour = 0) {
    return QDateTime(QDate(2024, month, day), QTime(hour, 0));
}

// The bank-only middle day lies inside this period and the last desk operation lies after it, so
// the tests can see what the book skips.
const JournalPeriod kThreeDays{QDate(2024, 3, 1), QDate(2024, 3, 3)};

// A cash operation of the desk with its running number.
void deskOperation(UnitOfWork& uow, int kod, int numpp, double summa, const QString& naz,
                   const QString& ktoopl, const QDateTime& datpl, int beznal = 0) {
    // cashOperation is not given the running number or the cash/bank flag, so both are set
    // afterwards; beznal 0 keeps the operation in the cash book.
    cashOperation(uow, kod, summa, naz, ktoopl, datpl);
    amend(uow, "PLATEZ", kod, {{"NUMPP", numpp}, {"BEZNAL", beznal}});
}

// 28.02, before the period: 1000 of dues and 200 out in cash, 5000 of dues through the bank.
// 01.03: 150,50 from Петров, 300 of dues in cash, 100 out; 700 for electricity by bank.
// 02.03: 900 through the bank only. 03.03: only 50,25 out. 04.03, after it: 10 in.
struct Desk : TestSession {
    // ZK at the view level is enough both to read and to save the book, as the rights test
    // confirms.
    Desk() {
        prv().ZK = kLevelView;
        dm().unitOfWork([](UnitOfWork& uow) {
            // These details supply the organisation name at the sheet's head and the cashier's and
            // accountant's names under each day.
            amend(
                uow, "MDAT", 1,
                {{"NAIM", "ГСК «Север»"}, {"KASSIR", "Смирнова А. В."}, {"GLBUH", "Орлова Е. П."}});
            garage(uow, 1, "7", 7);
            owner(uow, 1, 1, "Иванов Иван", 1);
            charge(uow, 10, 1, 5000);
            amend(uow, "NACHISL", 10, {{"NAZN", "Взнос 2024"}});
            duesPayment(uow, 1, 1, 10, 1000, at(2, 28, 9));
            // Dues payments get their number and BEZNAL through a separate amend; payment 3 is by
            // bank, so only 1000 - 200 = 800 reaches the opening cash balance.
            amend(uow, "PLATEZ", 1, {{"NUMPP", 1}, {"BEZNAL", 0}});
            deskOperation(uow, 2, 2, -200, "Канцтовары", {}, at(2, 28, 12));
            duesPayment(uow, 3, 1, 10, 5000, at(2, 28, 15));
            amend(uow, "PLATEZ", 3, {{"NUMPP", 3}, {"BEZNAL", 1}});

            // Made out of order: the day goes by time, then by key.
            deskOperation(uow, 13, 13, -100, "Вывоз мусора", {}, at(3, 1, 11));
            deskOperation(uow, 11, 11, 150.5, "Ключи", "Петров", at(3, 1));
            duesPayment(uow, 12, 1, 10, 300, at(3, 1));
            amend(uow, "PLATEZ", 12, {{"NUMPP", 12}, {"BEZNAL", 0}});
            // This resource payment of 700 is by bank, so it counts in the journal's bank part but
            // never becomes a cash book line.
            resourcePayment(uow, 20, 1, 2, 127.27, 700, at(3, 1, 10));
            amend(uow, "PLATEZ", 20, {{"NUMPP", 20}, {"BEZNAL", 1}});

            // The middle day's only operation is by bank, so that day gets no block in the book.
            deskOperation(uow, 21, 21, 900, "Аренда", "ООО «Луч»", at(3, 2), 1);
            deskOperation(uow, 22, 22, -50.25, "Лампы", {}, at(3, 3, 16));
            // This operation falls after the period: it is left out of the three-day book but is
            // part of the balance carried into later days.
            deskOperation(uow, 23, 23, 10, "Ключи", "Сидоров", at(3, 4));
        });
    }
};

// A book as the person reads it: each day's title, then "number | text | receipt | expense".
QStringList linesOf(const CashBook& book) {
    // Balance and total lines have no running number and give an empty first field; an absent
    // receipt or expense gives an empty column, so a receipt line ends with " | ".
    QStringList out;
    for (const CashBookDay& day : book.days) {
        out << cashBookDayTitle(day.day);
        for (const CashBookLine& l : cashBookLines(day))
            out << QStringList{l.number.toString(), l.text,
                               l.receipt ? cashBookMoneyText(*l.receipt) : QString(),
                               l.expense ? cashBookMoneyText(*l.expense) : QString()}
                       .join(QStringLiteral(" | "));
    }
    return out;
}

// qFatal stops the whole run, so a refused book is a hard failure rather than a set of comparisons
// against an empty book.
CashBook bookOf(Desk& d, const JournalPeriod& period) {
    Result<CashBook> book = cashBook(d.session, period);
    if (!book)
        qFatal("the cash book was refused: %s", qPrintable(book.outcome.message));
    return *book;
}

}  // namespace

void TstCashBook::dayBlocks_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("summary");
    const QStringList firstDay{"Касса за 01.03.2024",
                               " | Остаток на начало дня | 800,00 | ",
                               "11 | Петров, Ключи | 150,50 | ",
                               "12 | Иванов Иван, Взнос 2024 / Гараж №7 | 300,00 | ",
                               "13 | Вывоз мусора |  | 100,00",
                               " | Итого за день | 450,50 | 100,00",
                               " | Остаток на конец дня | 1\u202F150,50 | "};
    // A day with only an expense still shows a zero receipt total; its closing balance is 1 150,50
    // - 50,25 = 1 100,25.
    const QStringList onlyExpense{"Касса за 03.03.2024",
                                  " | Остаток на начало дня | 1\u202F150,50 | ",
                                  "22 | Лампы |  | 50,25", " | Итого за день | 0,00 | 50,25",
                                  " | Остаток на конец дня | 1\u202F100,25 | "};
    QTest::newRow("three days: the bank's day has no page")
        << kThreeDays.from << kThreeDays.to << firstDay + onlyExpense
        << "Остаток на начало периода: 800,00; на конец периода: 1\u202F100,25";
    QTest::newRow("a day with only an expense, the balance carried over the bank's day")
        << QDate(2024, 3, 2) << QDate(2024, 3, 3) << onlyExpense
        << "Остаток на начало периода: 1\u202F150,50; на конец периода: 1\u202F100,25";
    // Only the bank moved that day, so the book has no blocks and the summary gives the cash left
    // by the first day.
    QTest::newRow("a day of the bank only")
        << QDate(2024, 3, 2) << QDate(2024, 3, 2) << QStringList{}
        << "За выбранный период кассовых операций нет. Остаток в кассе: 1\u202F150,50";
    // With the end before the start, the book is empty, and the balance it reports, 1 150,50, is
    // the one at the start date.
    QTest::newRow("по before с") << QDate(2024, 3, 3) << QDate(2024, 3, 1) << QStringList{}
                                 << "За выбранный период кассовых операций нет. Остаток в "
                                    "кассе: 1\u202F150,50";
}

void TstCashBook::dayBlocks() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, lines);
    QFETCH(QString, summary);
    Desk d;
    const CashBook book = bookOf(d, JournalPeriod{from, to});
    QCOMPARE(linesOf(book), lines);
    QCOMPARE(cashBookSummaryText(book), summary);
}

// Amounts finer than a kopeck: the balance the engine carries into a day is the closing
// balance of the day before as its lines show it, half a kopeck rounded away from zero.
void TstCashBook::balanceCarriedInKopecksAsTheLinesShowThem() {
    Desk d;
    d.dm().unitOfWork([](UnitOfWork& uow) {
        int kod = 100;
        // In kopecks, with halves rounded away from zero: 0,125 gives 13 in, -0,125 gives 13 out,
        // -0,005 gives 1 out and 1234,5649 gives 123456 in. 1,005 gives 100 because the double
        // nearest 1,005 lies just below it.
        for (const double amount : {0.125, -0.125, 1.005, -0.005, 1234.5649}) {
            deskOperation(uow, kod, kod, amount, "Дробь", {}, at(3, 5, 10));
            ++kod;
        }
    });
    const CashBook day = bookOf(d, JournalPeriod{QDate(2024, 3, 5), QDate(2024, 3, 5)});
    const CashBook next = bookOf(d, JournalPeriod{QDate(2024, 3, 6), QDate(2024, 3, 6)});
    QCOMPARE(day.days.size(), 1);
    QCOMPARE(day.days[0].receipts, Kopecks(13 + 100 + 123456));
    QCOMPARE(day.days[0].expenses, Kopecks(13 + 1));
    // The line amounts net to 123569 - 14 = 123555 kopecks, while the raw doubles would sum to
    // 1235,5649, that is 123556. The next day must open on the first figure.
    QCOMPARE(next.opening, day.closing());
    QCOMPARE(day.opening, Kopecks(111025));  // 1 100,25 and 10 on 04.03
}

void TstCashBook::rights_data() {
    QTest::addColumn<int>("zk");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("no cash right") << 0 << false;
    QTest::newRow("view") << kLevelView << true;
    QTest::newRow("change") << kLevelEdit << true;
}

void TstCashBook::rights() {
    QFETCH(int, zk);
    QFETCH(bool, allowed);
    Desk d;
    // The book is read while ZK is still at view level, so the save below is judged on the lowered
    // right alone.
    const CashBook book = bookOf(d, kThreeDays);
    d.prv().ZK = zk;
    const QString refusal = QString::fromUtf8(kNoRightsMessage);
    const Result<CashBook> read = cashBook(d.session, kThreeDays);
    QCOMPARE(menuItemAllowed(d.prv(), "actCashBook"), allowed);
    QCOMPARE(read.ok(), allowed);
    const Outcome saved = saveCashBook(d.session, book);
    QCOMPARE(saved.message, allowed ? QString() : refusal);
    // A permitted save opens exactly one written file through the shell, and a refused save opens
    // none.
    QCOMPARE(d.shell.opened.size(), allowed ? 1 : 0);
    if (allowed)
        QVERIFY(savedQuietly(saved, d.shell));
    if (!allowed)
        QCOMPARE(read.outcome.message, refusal);
}

void TstCashBook::sheetAsWritten() {
    Desk d;
    QVERIFY(savedQuietly(saveCashBook(d.session, bookOf(d, kThreeDays)), d.shell));
    // The file is written to the session's Export folder under a name that starts with the book's
    // title.
    QVERIFY(d.shell.opened[0].contains("/Export/Кассовая книга "));
    const std::optional<ReadSheet> read = readXlsx(d.shell.opened[0]);
    QVERIFY(read);
    const ReadSheet& s = *read;

    // Rows 1 to 3 hold the organisation name, the title merged across columns A to E, and the
    // period.
    QCOMPARE(s.text(1, 1), QString("ГСК «Север»"));
    QCOMPARE(s.text(2, 1), QString("КАССОВАЯ КНИГА"));
    QCOMPARE(s.text(3, 1), QString("за период с 01.03.2024 по 03.03.2024"));
    QVERIFY(s.hasMerge("A2:E2"));

    // First day: title, the form's header, the numbers of its columns, then the lines.
    QCOMPARE(s.text(5, 1), QString("Касса за 01.03.2024"));
    QCOMPARE((QStringList{s.text(6, 1), s.text(6, 2), s.text(6, 3), s.text(6, 4), s.text(6, 5)}),
             (QStringList{"Номер документа", "От кого получено или кому выдано",
                          "Номер корреспондирующего счёта, субсчёта", "Приход, руб. коп.",
                          "Расход, руб. коп."}));
    QVERIFY(s.style(6, 3).wrap);
    // Row 7 numbers the form's columns, so its fifth cell holds 5.
    QCOMPARE(s.number(7, 5), 5.0);
    // row: caption, receipt, expense
    const QList<std::tuple<int, QString, std::optional<double>, QString>> rows{
        {8, "Остаток на начало дня", 800.0, "х"},
        {9, "Петров, Ключи", 150.5, ""},
        {11, "Вывоз мусора", std::nullopt, "100"},
        {12, "Итого за день", 450.5, "100"},
        {13, "Остаток на конец дня", 1150.5, "х"}};
    // Row 10, the dues line, is not in this loop. The balance rows carry "х" in the expense
    // column, and every row listed has a thin border on its caption cell.
    for (const auto& [row, caption, receipt, expense] : rows) {
        QCOMPARE(s.text(row, 2), caption);
        QCOMPARE(s.number(row, 4), receipt);
        QCOMPARE(s.text(row, 5), expense);
        QCOMPARE(s.style(row, 2).border, BorderWeight::Thin);
    }
    QCOMPARE(s.number(9, 1), 11.0);  // the running number stays a number
    QVERIFY(s.style(9, 4).money);
    QVERIFY(s.style(11, 5).money);
    // The expense cell compared as text above is still stored as a money-formatted number.
    QCOMPARE(s.number(11, 5), 100.0);

    // Signatures under the day, the cashier's and accountant's names from the details.
    QCOMPARE(s.text(15, 1), QString("Кассир"));
    QCOMPARE(s.text(15, 3), QString("Смирнова А. В."));
    // On the first day two lines are receipts and one is an expense, which gives the counts in
    // this sentence.
    QCOMPARE(s.text(17, 1),
             QString("Записи в кассовой книге проверил и документы в количестве 2 приходных и "
                     "1 расходных получил."));
    QCOMPARE(s.text(18, 1), QString("Бухгалтер"));
    QCOMPARE(s.text(18, 3), QString("Орлова Е. П."));

    // The next day starts a printed page of its own.
    QCOMPARE(s.text(20, 1), QString("Касса за 03.03.2024"));
    // The third day's title row is the only page break, because the bank-only day takes no rows.
    // That block has its title at row 20, header 21, column numbers 22, opening 23, the lamps 24,
    // total 25 and closing 26.
    QCOMPARE(s.pageBreaks, QVector<int>{20});
    QCOMPARE(s.number(23, 4), 1150.5);
    QCOMPARE(s.number(24, 5), 50.25);
    QCOMPARE(s.text(26, 2), QString("Остаток на конец дня"));
    QCOMPARE(s.number(26, 4), 1100.25);
}

void TstCashBook::emptyPeriodWritesNothing() {
    Desk d;
    // The bank-only day gives a book with no days; saving it is refused with kCashBookEmpty, and
    // nothing is opened or left in Export.
    const CashBook book = bookOf(d, JournalPeriod{QDate(2024, 3, 2), QDate(2024, 3, 2)});
    QCOMPARE(saveCashBook(d.session, book).message, QString::fromUtf8(kCashBookEmpty));
    QVERIFY(d.shell.opened.isEmpty());
    QVERIFY(!QDir(d.session.trueCurrentDir + "Export").exists() ||
            QDir(d.session.trueCurrentDir + "Export").isEmpty());
}

// Opens on today; a changed date reads the book again; "Сохранить" writes what is shown.
void TstCashBook::window() {
    Desk d;
    // The window opens on today's single day, so the clock decides which block it shows first.
    d.clock.setToday(QDate(2024, 3, 3));
    TCashBook w(d.session);
    QCOMPARE(w.table()->rowCount(), 5);  // title, opening, one expense, total, closing
    QCOMPARE(w.table()->item(0, 0)->text(), QString("Касса за 03.03.2024"));
    // The day title spans all four columns of its row.
    QCOMPARE(w.table()->columnSpan(0, 0), 4);
    // Row 2 is the lamps line with its expense in column 3; row 4, the closing line, shows the
    // balance in the receipt column.
    QCOMPARE(w.table()->item(2, 3)->text(), QString("50,25"));
    QCOMPARE(w.table()->item(4, 2)->text(), QString("1\u202F100,25"));

    w.setPeriod(kThreeDays.from, kThreeDays.to);
    w.compute();
    // Seven rows come from the first day (title, opening, three lines, total, closing) and five
    // from the third.
    QCOMPARE(w.table()->rowCount(), 7 + 5);
    QCOMPARE(w.summaryText(),
             QString("Остаток на начало периода: 800,00; на конец периода: 1\u202F100,25"));
    // Saving reports the written path through the prompter; the file's period line proves it was
    // built from the changed period and not from the one the window opened on.
    w.findChild<QPushButton*>("btnOk")->click();
    QCOMPARE(d.prompter.shown().last().kind, ScriptedPrompter::Kind::Saved);
    QCOMPARE(QFileInfo(d.prompter.lastText()), QFileInfo(d.shell.opened.value(0)));
    const std::optional<ReadSheet> read = readXlsx(d.shell.opened.value(0));
    QVERIFY(read);
    QCOMPARE(read->text(3, 1), QString("за период с 01.03.2024 по 03.03.2024"));
}

// The journal of March 1 to 3 lists cash 450,50 in and 150,25 out, and 1 600 by bank.
void TstCashBook::journalTotalApart() {
    Desk d;
    TCashTab tab(d.session);
    tab.openPeriod(kThreeDays);
    // Cash nets to 450,50 - 150,25 = 300,25, and the bank part is 700 + 900 = 1 600; the
    // operations outside the period do not count.
    QCOMPARE(tab.totalPartsText(),
             QString("в том числе наличные: 300,25; безналичные: 1\u202F600,00"));
    // An empty row set still yields both parts, each at zero.
    const RowSet empty;
    QCOMPARE(cashJournalPartsText(cashJournalParts(empty)),
             QString("в том числе наличные: 0,00; безналичные: 0,00"));
}

// QTEST_MAIN provides an application that can build the window's widgets.
QTEST_MAIN(TstCashBook)
#include "tst_cash_book.moc"
