#pragma once
#include <QString>
#include <QVariantMap>
#include "core/journal_period.h"

class RowSet;

// What the journal's selection panel holds. A text counts when it is not blank; it is then
// used as typed, lower-cased.
struct CashCriteria {
    enum class Kind { All, Cash, NonCash };    // "Вид операции"
    enum class Flow { All, Income, Expense };  // "Тип операции"

    QString numGar;  // "№ гаража", matched whole
    QString purpose;  // "Назначение": a resource name selects by type, any other text by part
    Kind kind = Kind::All;
    Flow flow = Flow::All;
};

// " and ..." fragments in the order of the panel; typed text only ever travels in params.
struct CashCondition {
    QString text;
    QVariantMap params;
};
CashCondition buildCashCondition(const CashCriteria& criteria);

// The journal's query in force: its condition and the period it was applied with. Refresh,
// edits and deletes re-open with it; only a select or a reset replaces it.
struct CashJournalQuery {
    CashCondition condition;
    JournalPeriod period;

    QString sql() const;         // the journal statement with the condition
    QVariantMap params() const;  // the condition's values, D1 and D2
};

// The resource code (2..5) a purpose text names, trimmed and in any case; 0 for any other.
int purposeResourceCode(const QString& purpose);

// The owners of every garage with a payment of the period [D1, D2), newest acquisition
// first per garage: the journal's payers in one statement instead of one per garage.
QString journalOwnersSql();

// A cash operation's own columns as the dialog writes them on an edit; KOD and the
// operation type are in the condition, so no other row can be changed through it.
QString cashOperationUpdateSql();

// The payment report: count and sum per operation type over [D1, D2).
QString paymentReportSql();

// The cash desk's balance before D1 in kopecks: every earlier cash operation (BEZNAL 0),
// each amount rounded to the kopeck as the cash book writes it (toKopecks), summed by the
// engine.
QString cashDeskBalanceSql();

// The journal's total taken apart: what went through the cash desk (BEZNAL 0) and the rest,
// the bank's, so that the two always add up to the total of the listed rows.
struct CashJournalParts {
    double cash = 0;
    double bank = 0;
};
CashJournalParts cashJournalParts(const RowSet& rows);
// "в том числе наличные: 70,00; безналичные: 500,00"
QString cashJournalPartsText(const CashJournalParts& parts);
