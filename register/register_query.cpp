/*
 * Turns the register's search criteria into SQL for the grid. Text criteria become parameterised
 * conditions on the garage g, or subqueries on its owners, passes and cars, compared case-folded.
 * The debtor and no-responsible criteria are instead evaluated once by an insert into POISK, and
 * the main query only checks membership there. A search therefore needs the fill statement run
 * before its query, which startRegisterSearch does in one call.
 */
#include "register/register_query.h"

#include "data/balance_sql.h"
#include "data/balances.h"
#include "data/collation.h"
#include "data/datasets.h"
#include "data/directory_names.h"
#include "data/resources.h"
#include "data/row_set.h"
#include "data/tdm.h"
#include "data/text_param.h"

namespace {

struct TextCriterion {
    // A reference into the criteria, so the table of criteria must not outlive them.
    const QString& typed;
    bool whole;          // equality rather than substring
    const char* column;  // compared folded (searchFoldedSql)
    const char* match;   // the condition, %1 = the parameter, %2 = the folded column
};

}  // namespace

MainSQL registerResetQuery() {
    return MainSQL{ds::registerSelect(), {}};
}

QString containsPattern(const QString& typed) {
    QString escaped;
    escaped.reserve(typed.size() + 8);
    for (const QChar c : typed) {
        // A backslash escapes the like wildcards and itself, matching the escape '\\' clause: 5%_a
        // becomes %5\%\_a%.
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

namespace {

// Conditions on the garage dg, for the statements that fill the search set.
QString debtorCondition() {
    const QString garage = QStringLiteral("dg.KOD");
    // A garage is a debtor when it owes dues or owes on any resource.
    QStringList owes{owesSql(duesBalanceSql(garage))};
    for (const ResourceDef& r : kResources)
        owes << owesSql(resourceBalanceSql(r.code, garage));
    return u'(' + owes.join(QStringLiteral(" or ")) + u')';
}

QString noResponsibleCondition() {
    return QStringLiteral("dg.KOD in (") + noResponsibleKeysSql() + u')';
}

}  // namespace

QString debtorKeysSql() {
    return QStringLiteral("select dg.KOD from GAR dg where ") + debtorCondition();
}

QString noResponsibleKeysSql() {
    return QStringLiteral(
        "select v.KOD_GAR from VLAD v where not exists "
        "(select 1 from VLAD r where r.KOD_GAR=v.KOD_GAR and r.OTV=1)");
}

QString searchSetFillSql(const RegisterCriteria& criteria) {
    QStringList conditions;
    if (criteria.debtors)
        conditions << debtorCondition();
    if (criteria.noResponsible)
        conditions << noResponsibleCondition();
    if (conditions.isEmpty())
        return QString();
    // When both flags are set, a garage must meet both conditions.
    return QStringLiteral("insert into POISK (KOD_GAR) select dg.KOD from GAR dg where ") +
           conditions.join(QStringLiteral(" and "));
}

RegisterCondition buildRegisterCondition(const RegisterCriteria& c) {
    const TextCriterion texts[] = {
        {c.numGar, true, "g.NUMGAR", "%2=%1"},
        {c.vidStr, false, "g.VIDSTR", "%2 like %1 escape '\\'"},
        {c.owner, false, "FIO", "g.KOD in (select KOD_GAR from VLAD where %2 like %1 escape '\\')"},
        {c.lgota, false, "LGOTA",
         "g.KOD in (select KOD_GAR from VLAD where %2 like %1 escape '\\')"},
        {c.card, false, "NUMCARD",
         "g.KOD in (select KOD_GAR from PROP where %2 like %1 escape '\\')"},
        {c.gosNom, false, "GOSNOM",
         "g.KOD in (select KOD_GAR from AVTO where %2 like %1 escape '\\')"},
    };
    RegisterCondition out;
    int n = 0;
    for (const TextCriterion& t : texts) {
        // n counts skipped criteria too, so each criterion keeps its own parameter name: with only
        // the owner typed, the name is P3.
        ++n;
        if (t.typed.trimmed().isEmpty())
            continue;
        const QString lower = searchFolded(t.typed);
        if (!fitsWin1251Columns(lower)) {
            // Folded text that the win1251 columns cannot hold can match no row, so the whole
            // search comes back empty.
            out.text += QStringLiteral(" and 1=0");
            continue;
        }
        const QString name = QStringLiteral("P%1").arg(n);
        out.text += QStringLiteral(" and ") +
                    QString::fromUtf8(t.match).arg(win1251Param(name),
                                                   searchFoldedSql(QLatin1String(t.column)));
        // The garage number must match whole; the other criteria match as a substring through
        // containsPattern.
        out.params.insert(name, t.whole ? lower : containsPattern(lower));
    }
    // The debtor and owner checks were made once, when the search set was filled.
    if (c.debtors || c.noResponsible)
        out.text += QStringLiteral(" and g.KOD in (select KOD_GAR from POISK)");
    return out;
}

std::optional<MainSQL> registerSearchQuery(const RegisterCriteria& criteria) {
    const RegisterCondition cond = buildRegisterCondition(criteria);
    // No typed text and no flags give no condition, and so no query.
    if (cond.text.isEmpty())
        return std::nullopt;
    // mid(5) drops the leading " and " that every condition starts with: " and a and b" becomes
    // "where a and b".
    const QString where = QStringLiteral("\nwhere ") + cond.text.mid(5);
    // The count query takes the same where and parameters, so it counts under the same conditions.
    return MainSQL{ds::registerSelect() + where, cond.params,
                   QStringLiteral("select count(*) from GAR g") + where};
}

std::optional<RegisterSearchPlan> registerSearchPlan(const RegisterCriteria& criteria) {
    std::optional<MainSQL> query = registerSearchQuery(criteria);
    if (!query)
        return std::nullopt;
    return RegisterSearchPlan{searchSetFillSql(criteria), *query};
}

void fillSearchSet(UnitOfWork& uow, const QString& fillSql) {
    // The set is emptied first, so keys from an earlier search never remain in POISK.
    uow.exec(QStringLiteral("delete from POISK"));
    uow.exec(fillSql);
}

std::optional<MainSQL> startRegisterSearch(TDM& dm, const RegisterCriteria& criteria) {
    const std::optional<RegisterSearchPlan> plan = registerSearchPlan(criteria);
    if (!plan)
        return std::nullopt;
    if (!plan->fillSql.isEmpty())
        dm.unitOfWork([&](UnitOfWork& uow) { fillSearchSet(uow, plan->fillSql); });
    return plan->query;
}

QString debtorListPerGarage(TDM& dm) {
    const RowSet gars = dm.select(QStringLiteral("SELECT * from GAR"));
    QString list;
    for (int row = 0; row < gars.rowCount(); ++row) {
        const int k = gars.value(row, QStringLiteral("KOD")).toInt();
        const QString entry = u',' + QString::number(k);
        // A negative balance means a debt, and a garage is appended once for each account it owes
        // on: dues and two resources give three entries.
        if (CHV_Dolg(dm, k) < 0)
            list += entry;
        for (const ResourceDef& r : kResources)
            if (Energ_Dolg(dm, k, r.code) < 0)
                list += entry;
    }
    // Drops the leading comma; an empty result becomes "0", so it still reads as a list.
    list.remove(0, 1);
    return list.isEmpty() ? QStringLiteral("0") : list;
}

QSet<int> keysOfList(const QString& list) {
    QSet<int> keys;
    for (const QString& part : list.split(u',', Qt::SkipEmptyParts))
        keys.insert(part.toInt());
    keys.remove(0);  // the empty list's placeholder; no garage has key 0
    return keys;
}

QStringList buildingTypeNames(TDM& dm) {
    return directoryNames(dm, ds::Spr_VS());
}

QStringList benefitNames(TDM& dm) {
    return directoryNames(dm, ds::Spr_L());
}
