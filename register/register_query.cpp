#include "register/register_query.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include "data/balances.h"
#include "data/datasets.h"
#include "data/row_set.h"
#include "data/tdm.h"

namespace {

// Search values are cast to the columns' character set with room to spare; a text that
// does not fit can match nothing, so it never reaches the database.
constexpr int kParamChars = 1000;

// Whether WIN1251 can hold the text: only then can a WIN1251 column contain it.
bool fitsColumns(const QString& text) {
    if (text.size() > kParamChars)
        return false;
    QStringEncoder encode("windows-1251");
    QStringDecoder decode("windows-1251");
    const QByteArray bytes = encode(text);
    return !encode.hasError() && QString(decode(bytes)) == text;
}

QString param(int n) {
    return QStringLiteral("cast(:P%1 as varchar(%2) character set WIN1251)")
        .arg(n)
        .arg(kParamChars);
}

struct TextCriterion {
    const QString& typed;
    bool whole;         // equality rather than substring
    const char* match;  // condition on the lower-cased column, %1 = the parameter
};

}  // namespace

QString registerBaseSql() {
    return QStringLiteral(
        "select "
        "kod,regorg,numgar,numrd,resh,DATRESH,REGORG,VIDSTR,DLINA,SHIR,VYS,STOIM,INV,SE1,SE2,SE3,"
        "SH1,SH2,SH3,SG1,SG2,SG3,SO1,SO2,SO3,NUMGARN,"
        "(select fio from vlad where kod_gar=g.kod and otv=1) as otv,"
        "(select TELKON from vlad where kod_gar=g.kod and otv=1) as Tel,"
        "(select LGOTA from vlad where kod_gar=g.kod and otv=1) as Lgota,"
        "(select NUMLGOT from vlad where kod_gar=g.kod and otv=1) as Numlgot,"
        "(select Birthday from vlad where kod_gar=g.kod and otv=1) as Birthday,"
        "(coalesce((select sum(bb.summa) from Nachisl bb where KOD_GAR=g.kod),0)-"
        "coalesce((select sum(aa.summa) from Platez aa where aa.kod_gar=g.kod and "
        "aa.tipoper=1),0)) * -1 as Vznos,"
        "(coalesce((select sum(t.sum_ed) from PLATEZ t where KOD_GAR=g.kod and t.tipoper=2),0)-"
        "coalesce((select sum(y.nach) from NACHISL_RES y where y.kod_gar=g.kod and "
        "y.tipres=2),0)) as Electro,"
        "(coalesce((select sum(e.sum_ed) from PLATEZ e where KOD_GAR=g.kod and e.tipoper=3),0)-"
        "coalesce((select sum(f.nach) from NACHISL_RES f where f.kod_gar=g.kod and "
        "f.tipres=3),0)) as Hvoda,"
        "(coalesce((select sum(c.sum_ed) from PLATEZ c where KOD_GAR=g.kod and c.tipoper=4),0)-"
        "coalesce((select sum(d.nach) from NACHISL_RES d where d.kod_gar=g.kod and "
        "d.tipres=4),0)) as Gvoda,"
        "(coalesce((select sum(b.sum_ed) from PLATEZ b where KOD_GAR=g.kod and b.tipoper=5),0)-"
        "coalesce((select sum(a.nach) from NACHISL_RES a where a.kod_gar=g.kod and "
        "a.tipres=5),0)) as Otopl from GAR g ");
}

MainSQL registerResetQuery() {
    return MainSQL{registerBaseSql().chopped(1), {}};
}

QString searchLower(const QString& typed) {
    // The database lowers WIN1251 text by fixed rules (Cyrillic included), not by the
    // user's locale; the same locale-free Unicode rules keep both sides in step.
    return typed.toLower();
}

QString containsPattern(const QString& typed) {
    QString escaped;
    escaped.reserve(typed.size() + 8);
    for (const QChar c : typed) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

QString debtorKeysSql() {
    // Charges and payments are summed apart and compared as CHV_Dolg and Energ_Dolg do,
    // so the set is the one the per-garage walk finds.
    // Rounded as settledBalance() rounds, so noise of fractional sums is no debt.
    QStringList owes{
        QStringLiteral("round(coalesce((select sum(p.SUMMA) from PLATEZ p where p.TIPOPER=1 and "
                       "p.KOD_GAR=dg.KOD),0)-coalesce((select sum(n.SUMMA) from NACHISL n where "
                       "n.KOD_GAR=dg.KOD),0),%1)<0")
            .arg(kBalanceDecimals)};
    for (int tip = 2; tip <= 5; ++tip)
        owes << QStringLiteral(
                    "round(coalesce((select sum(p.SUM_ED) from PLATEZ p where p.KOD_GAR=dg.KOD "
                    "and p.TIPOPER=%1),0)-coalesce((select sum(r.NACH) from NACHISL_RES r where "
                    "r.KOD_GAR=dg.KOD and r.TIPRES=%1),0),%2)<0")
                    .arg(tip)
                    .arg(kBalanceDecimals);
    return QStringLiteral("select dg.KOD from GAR dg where ") + owes.join(QStringLiteral(" or "));
}

QString noResponsibleKeysSql() {
    return QStringLiteral(
        "select v.KOD_GAR from VLAD v where not exists "
        "(select 1 from VLAD r where r.KOD_GAR=v.KOD_GAR and r.OTV=1)");
}

RegisterCondition buildRegisterCondition(const RegisterCriteria& c) {
    const TextCriterion texts[] = {
        {c.numGar, true, "lower(NUMGAR)=%1"},
        {c.vidStr, false, "lower(VIDSTR) like %1 escape '\\'"},
        {c.owner, false, "KOD in (select KOD_GAR from VLAD where lower(FIO) like %1 escape '\\')"},
        {c.lgota, false,
         "KOD in (select KOD_GAR from VLAD where lower(LGOTA) like %1 escape '\\')"},
        {c.card, false,
         "KOD in (select KOD_GAR from PROP where lower(NUMCARD) like %1 escape '\\')"},
        {c.gosNom, false,
         "KOD in (select KOD_GAR from AVTO where lower(GOSNOM) like %1 escape '\\')"},
    };
    RegisterCondition out;
    int n = 0;
    for (const TextCriterion& t : texts) {
        ++n;
        if (t.typed.trimmed().isEmpty())
            continue;
        const QString lower = searchLower(t.typed);
        if (!fitsColumns(lower)) {
            out.text += QStringLiteral(" and 1=0");
            continue;
        }
        out.text += QStringLiteral(" and ") + QString::fromUtf8(t.match).arg(param(n));
        out.params.insert(QStringLiteral("P%1").arg(n), t.whole ? lower : containsPattern(lower));
    }
    if (c.debtors)
        out.text += QStringLiteral(" and KOD in (") + debtorKeysSql() + u')';
    if (c.noResponsible)
        out.text += QStringLiteral(" and KOD in (") + noResponsibleKeysSql() + u')';
    return out;
}

std::optional<MainSQL> registerSearchQuery(const RegisterCriteria& criteria) {
    const RegisterCondition cond = buildRegisterCondition(criteria);
    if (cond.text.isEmpty())
        return std::nullopt;
    return MainSQL{registerBaseSql() + QStringLiteral(" where ") + cond.text.mid(5), cond.params};
}

QString debtorListPerGarage(TDM& dm) {
    const RowSet gars = dm.select(QStringLiteral("SELECT * from GAR"));
    QString list;
    for (int row = 0; row < gars.rowCount(); ++row) {
        const int k = gars.value(row, QStringLiteral("KOD")).toInt();
        const QString entry = u',' + QString::number(k);
        if (CHV_Dolg(dm, k) < 0)
            list += entry;
        for (int tip = 2; tip <= 5; ++tip)
            if (Energ_Dolg(dm, k, tip) < 0)
                list += entry;
    }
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

namespace {
QStringList names(TDM& dm, const DatasetDef& directory) {
    const RowSet rows = dm.open(directory);
    QStringList out;
    for (int row = 0; row < rows.rowCount(); ++row)
        out << rows.value(row, QStringLiteral("NAZV")).toString();
    return out;
}
}  // namespace

QStringList buildingTypeNames(TDM& dm) {
    return names(dm, ds::Spr_VS());
}

QStringList benefitNames(TDM& dm) {
    return names(dm, ds::Spr_L());
}
