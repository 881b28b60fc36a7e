/*
 * Builds the balance rules as SQL fragments by pasting garageKey wherever the garage is named.
 * coalesce turns a missing sum into zero, so a garage with no payments or charges has balance 0.
 */
#include "data/balance_sql.h"

#include "data/balances.h"

QString duesBalanceSql(const QString& garageKey) {
    return QStringLiteral(
               "(coalesce((select sum(bp.SUMMA) from PLATEZ bp where bp.KOD_GAR=%1 and "
               "bp.TIPOPER=1),0)-coalesce((select sum(bn.SUMMA) from NACHISL bn where "
               "bn.KOD_GAR=%1),0))")
        .arg(garageKey);
}

// For example, code 3 with "g.KOD" gives units paid under TIPOPER=3 minus NACH of TIPRES=3 for
// g.KOD.
QString resourceBalanceSql(int code, const QString& garageKey) {
    return QStringLiteral(
               "(coalesce((select sum(bp.SUM_ED) from PLATEZ bp where bp.KOD_GAR=%1 and "
               "bp.TIPOPER=%2),0)-coalesce((select sum(br.NACH) from NACHISL_RES br where "
               "br.KOD_GAR=%1 and br.TIPRES=%2),0))")
        .arg(garageKey)
        .arg(code);
}

QString owesSql(const QString& balanceSql) {
    // Rounded to kBalanceDecimals before the sign test, so a negative difference below that
    // precision is no debt.
    return QStringLiteral("round(%1,%2)<0").arg(balanceSql).arg(kBalanceDecimals);
}
