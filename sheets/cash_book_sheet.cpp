#include "sheets/cash_book_sheet.h"

#include "cash/cash_book.h"
#include "core/rights.h"
#include "core/session.h"
#include "data/formatting.h"
#include "sheets/sheet.h"
#include "sheets/sheet_blocks.h"
#include "sheets/sheet_output.h"

namespace {

constexpr int kColumns = 5;  // A to E, as the form has them
constexpr int kReceiptColumn = 4;
constexpr int kExpenseColumn = 5;
const char* const kHeaders[kColumns] = {"Номер документа", "От кого получено или кому выдано",
                                        "Номер корреспондирующего счёта, субсчёта",
                                        "Приход, руб. коп.", "Расход, руб. коп."};
// What a balance line writes in the expense column, as the form does.
const char kNoExpense[] = "х";
const char kSignature[] = "____________________";

SheetRange rowRange(int row, int left = 1, int right = kColumns) {
    return SheetRange{row, left, row, right};
}

Sheet::BlockStyle block(HAlign align, bool bold = false, int fontSize = 10) {
    Sheet::BlockStyle s;
    s.hAlign = align;
    s.vAlign = VAlign::Center;
    s.bold = bold;
    s.fontSize = fontSize;
    return s;
}

QString periodText(const JournalPeriod& period) {
    if (period.from == period.to)
        return QStringLiteral("за ") + dateText(period.from);
    return QStringLiteral("за период с ") + dateText(period.from) + QStringLiteral(" по ") +
           dateText(period.to);
}

// The organisation, the title and the period; the row after them.
int writeHead(Sheet& sheet, const CashBook& book) {
    sheet.insertData(rowRange(1), book.organisation, block(HAlign::Left, true, 11));
    sheet.insertData(rowRange(2), QString::fromUtf8(kCashBookTitle),
                     block(HAlign::Center, true, 14));
    sheet.insertData(rowRange(3), periodText(book.period), block(HAlign::Center));
    return 5;
}

void setMoney(Sheet& sheet, int row, int col, Kopecks amount) {
    sheet.setNumber(row, col, rublesOf(amount));
}

// The table of one day from its title row; the row after it.
int writeDayTable(Sheet& sheet, const CashBookDay& day, int row) {
    sheet.insertData(rowRange(row), cashBookDayTitle(day.day), block(HAlign::Center, true, 11));
    const int top = ++row;
    for (int c = 0; c < kColumns; ++c)
        sheet.setCell(row, c + 1, QString::fromUtf8(kHeaders[c]));
    sheet.setWrap(rowRange(row));
    sheet.setHAlign(rowRange(row), HAlign::Center);
    ++row;
    for (int c = 1; c <= kColumns; ++c)
        sheet.setNumber(row, c, c);
    sheet.setHAlign(rowRange(row), HAlign::Center);

    for (const CashBookLine& line : cashBookLines(day)) {
        ++row;
        const bool entry = line.kind == CashBookLine::Kind::Entry;
        setNumberCell(sheet, row, 1, line.number);
        sheet.setCell(row, 2, line.text);
        if (line.receipt)
            setMoney(sheet, row, kReceiptColumn, *line.receipt);
        if (line.expense) {
            setMoney(sheet, row, kExpenseColumn, *line.expense);
        } else if (!entry) {
            sheet.setCell(row, kExpenseColumn, QString::fromUtf8(kNoExpense));
            sheet.setHAlign(SheetRange::cell(row, kExpenseColumn), HAlign::Center);
        }
        sheet.setHAlign(SheetRange::cell(row, 1), HAlign::Center);
        sheet.setWrap(SheetRange::cell(row, 2));
        sheet.setMoneyFormat(rowRange(row, kReceiptColumn, kExpenseColumn));
        if (!entry)
            sheet.setBold(rowRange(row), true);
    }
    const SheetRange table{top, 1, row, kColumns};
    sheet.setBorders(table, BorderWeight::Thin);
    sheet.setFontSize(table, 10);
    sheet.setVAlign(table, VAlign::Center);
    return row + 1;
}

// A line to sign: the post, the signature and the name, with their captions below.
int writeSignLine(Sheet& sheet, int row, const QString& post, const QString& name) {
    sheet.insertData(SheetRange::cell(row, 1), post, block(HAlign::Left));
    sheet.insertData(SheetRange::cell(row, 2), QString::fromUtf8(kSignature),
                     block(HAlign::Center));
    sheet.insertData(rowRange(row, 3),
                     name.trimmed().isEmpty() ? QString::fromUtf8(kSignature) : name,
                     block(HAlign::Center));
    ++row;
    sheet.insertData(SheetRange::cell(row, 2), QStringLiteral("(подпись)"),
                     block(HAlign::Center, false, 8));
    sheet.insertData(rowRange(row, 3), QStringLiteral("(расшифровка подписи)"),
                     block(HAlign::Center, false, 8));
    return row + 1;
}

// Below the table: the cashier's signature, the accountant's note of the documents
// received, the accountant's signature; the row after them.
int writeSignatures(Sheet& sheet, const CashBook& book, const CashBookDay& day, int row) {
    row = writeSignLine(sheet, row + 1, QStringLiteral("Кассир"), book.cashier);
    sheet.insertData(rowRange(row),
                     QStringLiteral("Записи в кассовой книге проверил и документы в количестве "
                                    "%1 приходных и %2 расходных получил.")
                         .arg(day.receiptCount())
                         .arg(day.expenseCount()),
                     block(HAlign::Left));
    sheet.setWrap(rowRange(row));
    return writeSignLine(sheet, row + 1, QStringLiteral("Бухгалтер"), book.accountant);
}

}  // namespace

Sheet cashBookSheet(const CashBook& book) {
    Sheet sheet;
    // The five columns across a portrait page even where the spreadsheet lacks the default
    // font and draws a wider one; a scale, since fitting to the width drops the breaks.
    Sheet::PageSetup page;
    page.sideMargins = 0.5;
    page.scale = 85;
    sheet.setPageSetup(page);
    sheet.setColumnWidth(1, 1, 9);
    sheet.setColumnWidth(2, 2, 34);
    sheet.setColumnWidth(3, 3, 17);
    sheet.setColumnWidth(4, 5, 12);

    int row = writeHead(sheet, book);
    for (const CashBookDay& day : book.days) {
        if (row > 5)
            sheet.addPageBreak(row);  // each day on a page of its own
        row = writeDayTable(sheet, day, row);
        row = writeSignatures(sheet, book, day, row);
    }
    sheet.fitWrappedRows(SheetRange{1, 1, row, kColumns});
    return sheet;
}

Outcome saveCashBook(Session& session, const CashBook& book) {
    const Outcome refused = checkRight(session.prv, Right::ZK, kLevelView);
    if (refused.hasMessage())
        return refused;
    if (book.days.isEmpty())
        return Outcome::information(QString::fromUtf8(kCashBookEmpty));
    return saveAndOpenSheet(session, cashBookSheet(book), QString::fromUtf8(kCashBookCaption));
}
