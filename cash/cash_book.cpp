/*
 * Assembles the cash book. Operations read from the cash journal are rounded to kopecks, ordered,
 * and grouped into day pages, and each day opens with the balance the previous day closed with.
 * cashBook checks the view right, reads the balance before the period from the engine and the
 * period's cash-only operations, then hands both to cashBookOf. It also adds the organisation's
 * name and signers from the details row with key 1. cashBookLines and cashBookSummaryText turn the
 * result into screen lines and the status text.
 */
#include "cash/cash_book.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "cash/cash_journal.h"
#include "cash/cash_query.h"
#include "core/guarded.h"
#include "core/rights.h"
#include "core/session.h"
#include "data/datasets.h"
#include "data/formatting.h"
#include "data/row_set.h"
#include "data/tdm.h"

namespace {

// "From whom or to whom" with the basis: the payer, then the purpose, whichever there is.
QString entryText(const QString& payer, const QString& purpose) {
    if (payer.trimmed().isEmpty())
        return purpose;
    if (purpose.trimmed().isEmpty())
        return payer;
    return payer + QStringLiteral(", ") + purpose;
}

}  // namespace

Kopecks toKopecks(double rubles) {
    // Half a kopeck away from zero, in the very steps the engine takes for the balance
    // before the period (cashDeskBalanceSql), so that both agree to the kopeck.
    const double kopecks = std::floor(std::abs(rubles) * 100 + 0.5);
    // Worked example: -0.125 rubles gives floor(12.5 + 0.5) = 13 kopecks, returned as -13.
    return Kopecks(rubles < 0 ? -kopecks : kopecks);
}

double rublesOf(Kopecks amount) {
    return double(amount) / 100;
}

QString cashBookMoneyText(Kopecks amount) {
    return groupedMoneyText(rublesOf(amount));
}

int CashBookDay::receiptCount() const {
    return int(std::count_if(entries.begin(), entries.end(),
                             [](const CashBookEntry& e) { return !e.isExpense(); }));
}

int CashBookDay::expenseCount() const {
    return int(entries.size()) - receiptCount();
}

CashBook cashBookOf(Kopecks opening, const RowSet& operations) {
    struct Made {
        QDateTime at;
        int kod;
        CashBookEntry entry;
    };
    QVector<Made> made;
    made.reserve(operations.rowCount());
    for (int row = 0; row < operations.rowCount(); ++row) {
        const auto v = [&](const char* name) { return operations.value(row, QLatin1String(name)); };
        made.append(
            {v("DATPL").toDateTime(), v("KOD").toInt(),
             CashBookEntry{v("NUMPP"), entryText(v("Otv").toString(), v("NaznStr").toString()),
                           toKopecks(v("SUMMA").toDouble())}});
    }
    // Ties in time are broken by KOD, so operations made at the same moment always come in the
    // same order.
    std::sort(made.begin(), made.end(), [](const Made& a, const Made& b) {
        return a.at != b.at ? a.at < b.at : a.kod < b.kod;
    });

    CashBook book;
    book.opening = opening;
    for (const Made& m : made) {
        const QDate day = m.at.date();
        // A new page starts whenever the date changes. Because the list is sorted, each date gets
        // exactly one page, and its opening is the running closing so far, which is the period's
        // opening for the first page.
        if (book.days.isEmpty() || book.days.last().day != day) {
            CashBookDay next;
            next.day = day;
            next.opening = book.closing();
            book.days.append(next);
        }
        CashBookDay& d = book.days.last();
        // Expenses are stored negative but added to the day's expense total as positive amounts,
        // which is what closing() = opening + receipts - expenses relies on.
        d.entries.append(m.entry);
        (m.entry.isExpense() ? d.expenses : d.receipts) += std::abs(m.entry.amount);
    }
    return book;
}

QString cashBookDayTitle(const QDate& day) {
    return QStringLiteral("Касса за ") + dateText(day);
}

QVector<CashBookLine> cashBookLines(const CashBookDay& day) {
    using Kind = CashBookLine::Kind;
    QVector<CashBookLine> lines;
    lines.reserve(day.entries.size() + 3);
    lines.append({Kind::Opening, {}, QString::fromUtf8(kCashBookOpening), day.opening, {}});
    for (const CashBookEntry& e : day.entries) {
        CashBookLine line{Kind::Entry, e.number, e.text, {}, {}};
        // An expense line shows the amount negated, so both money columns read positive.
        if (e.isExpense())
            line.expense = -e.amount;
        else
            line.receipt = e.amount;
        lines.append(line);
    }
    lines.append(
        {Kind::Total, {}, QString::fromUtf8(kCashBookDayTotal), day.receipts, day.expenses});
    lines.append({Kind::Closing, {}, QString::fromUtf8(kCashBookClosing), day.closing(), {}});
    return lines;
}

QString cashBookSummaryText(const CashBook& book) {
    // With no days the closing equals the opening, so only one balance is shown.
    if (book.days.isEmpty())
        return QString::fromUtf8(kCashBookEmpty) + QStringLiteral(" Остаток в кассе: ") +
               cashBookMoneyText(book.opening);
    return QStringLiteral("Остаток на начало периода: ") + cashBookMoneyText(book.opening) +
           QStringLiteral("; на конец периода: ") + cashBookMoneyText(book.closing());
}

Result<CashBook> cashBook(Session& session, const JournalPeriod& period) {
    // Without the view right on the cash journal, the refusal is returned before anything is read.
    const Outcome refused = checkRight(session.prv, Right::ZK, kLevelView);
    if (refused.hasMessage())
        return Result<CashBook>::failed(refused);
    return guarded([&] {
        TDM& dm = session.tdm;
        // The engine's scalar is rounded with llround and used as a kopeck count as it stands,
        // with no scaling from rubles here.
        const Kopecks before = Kopecks(std::llround(
            dm.scalar(cashDeskBalanceSql(), {{QStringLiteral("D1"), period.d1()}}).toDouble()));
        CashCriteria cashOnly;
        cashOnly.kind = CashCriteria::Kind::Cash;
        const RowSet operations =
            loadCashJournal(dm, CashJournalQuery{buildCashCondition(cashOnly), period});
        CashBook book = cashBookOf(before, operations);
        book.period = period;
        const QVariantMap org = dm.rowByKod(ds::MDat(), 1);
        book.organisation = org.value(QStringLiteral("NAIM")).toString();
        book.cashier = org.value(QStringLiteral("KASSIR")).toString();
        book.accountant = org.value(QStringLiteral("GLBUH")).toString();
        return book;
    });
}
