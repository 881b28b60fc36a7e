#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>
#include "core/journal_period.h"
#include "core/outcome.h"

class RowSet;
struct Session;

inline constexpr char kCashBookCaption[] = "Кассовая книга";
inline constexpr char kCashBookTitle[] = "КАССОВАЯ КНИГА";
inline constexpr char kCashBookOpening[] = "Остаток на начало дня";
inline constexpr char kCashBookDayTotal[] = "Итого за день";
inline constexpr char kCashBookClosing[] = "Остаток на конец дня";
inline constexpr char kCashBookEmpty[] = "За выбранный период кассовых операций нет.";

// Money of the cash book in whole kopecks: each amount is rounded once, as the book writes
// it, so that the day's totals and balances are exactly the sums of the lines shown.
using Kopecks = qint64;
Kopecks toKopecks(double rubles);
double rublesOf(Kopecks amount);
// As money is shown on screen: "1 234,50".
QString cashBookMoneyText(Kopecks amount);

// One cash operation of a day.
struct CashBookEntry {
    QVariant number;  // "Номер документа": the operation's running number
    QString text;  // "От кого получено или кому выдано": the payer and the purpose
    Kopecks amount = 0;  // a receipt from 0 up, an expense below 0

    bool isExpense() const { return amount < 0; }
};

// A page of the book: the operations of one day in the order they were made.
struct CashBookDay {
    QDate day;
    Kopecks opening = 0;
    QVector<CashBookEntry> entries;
    Kopecks receipts = 0;
    Kopecks expenses = 0;  // counted positive

    Kopecks closing() const { return opening + receipts - expenses; }
    int receiptCount() const;
    int expenseCount() const;
};

// The cash book over a period: the days that have a cash operation, each opening with the
// balance the day before closed with.
struct CashBook {
    JournalPeriod period;
    QString organisation;  // the organisation details' name
    QString cashier;       // and the people who sign
    QString accountant;
    Kopecks opening = 0;  // the balance before the period's first day
    QVector<CashBookDay> days;

    Kopecks closing() const { return days.isEmpty() ? opening : days.last().closing(); }
};

// The day blocks from the balance before the period and the period's cash operations as
// the journal reads them (KOD, NUMPP, DATPL, SUMMA and the texts NaznStr and Otv), in any
// order: a day's operations go by their time, then by their key.
CashBook cashBookOf(Kopecks opening, const RowSet& operations);

// "Касса за 14.03.2025"
QString cashBookDayTitle(const QDate& day);

// A line of a day's block as the screen and the sheet show it: the opening balance, each
// operation, the day's totals, the closing balance. A balance has no expense column.
struct CashBookLine {
    enum class Kind { Opening, Entry, Total, Closing };
    Kind kind = Kind::Entry;
    QVariant number;
    QString text;
    std::optional<Kopecks> receipt;
    std::optional<Kopecks> expense;
};
QVector<CashBookLine> cashBookLines(const CashBookDay& day);

// The window's status line: the balances at the start and the end of the period, or that
// the period has no cash operation and the balance there is.
QString cashBookSummaryText(const CashBook& book);

// "Кассовая книга" (the cash journal's right to view): the cash operations of the period
// (not the bank's), the balance before it summed by the engine over every earlier cash
// operation, the organisation's name and the cashier and accountant from its details.
Result<CashBook> cashBook(Session& session, const JournalPeriod& period);
