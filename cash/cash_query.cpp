/*
 * Builds the journal's SQL condition from the selection panel and holds the statement texts for
 * the journal, the reports and the cash balance. buildCashCondition appends " and ..." fragments.
 * Typed text is folded and passed only as parameters. Text that cannot fit the win1251 columns
 * becomes " and 1=0", so nothing matches instead of an error. CashJournalQuery splices the
 * condition into the dataset's select before its final order by. cashJournalParts splits the
 * listed sums into cash and bank shares.
 */
#include "cash/cash_query.h"

#include "cash/cash_journal.h"
#include "data/collation.h"
#include "data/datasets.h"
#include "data/formatting.h"
#include "data/resources.h"
#include "data/row_set.h"
#include "data/text_param.h"
#include "register/register_query.h"

namespace {

// match is a format whose %1 receives the parameter placeholder of name.
void appendText(CashCondition& out, const QString& typed, const char* name, const QString& match) {
    const QString lower = searchFolded(typed);
    if (!fitsWin1251Columns(lower)) {
        out.text += QStringLiteral(" and 1=0");
        return;
    }
    out.text += QStringLiteral(" and ") + match.arg(win1251Param(name));
    out.params.insert(QLatin1String(name), lower);
}

}  // namespace

int purposeResourceCode(const QString& purpose) {
    const QString lower = purpose.trimmed().toLower();
    for (const ResourceDef& r : kResources)
        if (lower == QString::fromUtf8(r.name).toLower())
            return r.code;
    return 0;
}

CashCondition buildCashCondition(const CashCriteria& c) {
    CashCondition out;
    if (!c.numGar.trimmed().isEmpty())
        appendText(out, c.numGar, "NUMGAR",
                   searchFoldedSql(QStringLiteral("g.NUMGAR")) + QStringLiteral("=%1"));
    if (!c.purpose.trimmed().isEmpty()) {
        // A resource name selects by its integer TIPOPER code, so only a code from kResources is
        // formatted into the SQL text.
        if (const int code = purposeResourceCode(c.purpose)) {
            out.text += QStringLiteral(" and p.TIPOPER=%1").arg(code);
        } else {
            const QString lower = searchFolded(c.purpose);
            if (fitsWin1251Columns(lower)) {
                // The text matches either the operation's own NAZ or the joined n.NAZN, as a
                // contains pattern with backslash as escape. The one NAZ parameter is used twice.
                out.text +=
                    QStringLiteral(" and (%2 like %1 escape '\\' or %3 like %1 escape '\\')")
                        .arg(win1251Param("NAZ"), searchFoldedSql(QStringLiteral("p.NAZ")),
                             searchFoldedSql(QStringLiteral("n.NAZN")));
                out.params.insert(QStringLiteral("NAZ"), containsPattern(lower));
            } else {
                out.text += QStringLiteral(" and 1=0");
            }
        }
    }
    // Kind::All and Flow::All add nothing.
    if (c.kind == CashCriteria::Kind::Cash)
        out.text += QStringLiteral(" and p.BEZNAL=0");
    else if (c.kind == CashCriteria::Kind::NonCash)
        out.text += QStringLiteral(" and p.BEZNAL=1");
    if (c.flow == CashCriteria::Flow::Income)
        out.text += QStringLiteral(" and p.SUMMA>=0");
    else if (c.flow == CashCriteria::Flow::Expense)
        out.text += QStringLiteral(" and p.SUMMA<0");
    return out;
}

QString CashJournalQuery::sql() const {
    // The data module's journal statement, with the condition before its order.
    QString statement = ds::Platez().selectSql;
    // The last "\norder by" is used. Without one, the condition is appended at the end.
    const int order = int(statement.lastIndexOf(QStringLiteral("\norder by")));
    statement.insert(order < 0 ? int(statement.size()) : order, condition.text);
    return statement;
}

QVariantMap CashJournalQuery::params() const {
    QVariantMap p = condition.params;
    // D1 and D2 are added after the condition's parameters; those are named NUMGAR and NAZ, so
    // nothing is overwritten.
    p.insert(QStringLiteral("D1"), period.d1());
    p.insert(QStringLiteral("D2"), period.d2());
    return p;
}

QString journalOwnersSql() {
    // The garages that paid come first, from one pass over the period's dates; an "in"
    // sub-select instead is run by the engine once per owner, each time over every date of
    // the period (a second for a year's journal).
    return QStringLiteral(
        "select v.KOD_GAR, v.FIO, v.OTV from (select distinct p.KOD_GAR from PLATEZ p "
        "where p.DATPL>=:D1 and p.DATPL<:D2 and p.TIPOPER<>6) paid "
        "join VLAD v on v.KOD_GAR=paid.KOD_GAR "
        "order by v.KOD_GAR, v.DATPR desc");
}

QString cashOperationUpdateSql() {
    return QStringLiteral(
        "update PLATEZ set BEZNAL=:BEZNAL, SUMMA=:SUMMA, DATPL=:DATPL, NUMKV=:NUMKV, SUM_ED=0, "
        "NAZ=:NAZ, PRIM=:PRIM, KTOOPL=:KTOOPL where KOD=:KOD and TIPOPER=6");
}

QString paymentReportSql() {
    return QStringLiteral(
        "select TIPOPER, count(*) as CNT, sum(SUMMA) as SM from PLATEZ "
        "where DATPL>=:D1 and DATPL<:D2 group by TIPOPER");
}

QString cashDeskBalanceSql() {
    // Each amount is rounded half away from zero before summing; for example, -12.345 becomes
    // -1235 kopecks. coalesce gives 0 when no row matches.
    return QStringLiteral(
        "select coalesce(sum(sign(SUMMA)*floor(abs(SUMMA)*100+0.5)), 0) from PLATEZ "
        "where BEZNAL=0 and DATPL<:D1");
}

CashJournalParts cashJournalParts(const RowSet& rows) {
    CashJournalParts parts;
    const int summa = rows.columnIndex(QStringLiteral("SUMMA"));
    const int beznal = rows.columnIndex(QStringLiteral("BEZNAL"));
    // Without either column, both parts stay 0.
    if (summa < 0 || beznal < 0)
        return parts;
    // A null BEZNAL counts as bank, the same test cashRowTone uses for cash.
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QVariant kind = rows.value(row, beznal);
        const double amount = rows.value(row, summa).toDouble();
        (!kind.isNull() && kind.toInt() == 0 ? parts.cash : parts.bank) += amount;
    }
    // Rounding happens after summing, so the two parts add up to the same net as the listed rows.
    parts.cash = moneyTotal(parts.cash);
    parts.bank = moneyTotal(parts.bank);
    return parts;
}

QString cashJournalPartsText(const CashJournalParts& parts) {
    return QStringLiteral("в том числе наличные: ") + groupedMoneyText(parts.cash) +
           QStringLiteral("; безналичные: ") + groupedMoneyText(parts.bank);
}
