#include "cash/overview_query.h"

#include <QStringList>
#include "core/guarded.h"
#include "core/rights.h"
#include "core/session.h"
#include "data/balance_sql.h"
#include "data/balances.h"
#include "data/resources.h"
#include "data/tdm.h"

namespace {

// Each garage's balance of every service (B1 dues, B2..B5 the resources' units), rounded as
// the register rounds them, so that the noise of fractional sums is neither debt nor credit.
QString balancesSql() {
    QStringList columns{QStringLiteral("round(%1,%2) as B1")
                            .arg(duesBalanceSql(QStringLiteral("g.KOD")))
                            .arg(kBalanceDecimals)};
    for (const ResourceDef& r : kResources)
        columns << QStringLiteral("round(%1,%2) as B%3")
                       .arg(resourceBalanceSql(r.code, QStringLiteral("g.KOD")))
                       .arg(kBalanceDecimals)
                       .arg(r.code);
    return QStringLiteral("select %1 from GAR g").arg(columns.join(QStringLiteral(", ")));
}

// The sums over the garages: per service what is owed, overpaid, and by how many; and how
// many garages owe for anything.
QString totalsSql() {
    QStringList sums;
    QStringList anyDebt;
    for (int code = 1; code <= kLastResource; ++code) {
        sums << QStringLiteral(
                    "sum(iif(B%1<0,-B%1,0)) as OWED%1, sum(iif(B%1>0,B%1,0)) as "
                    "OVER%1, sum(iif(B%1<0,1,0)) as DEBTORS%1")
                    .arg(code);
        anyDebt << QStringLiteral("B%1<0").arg(code);
    }
    return QStringLiteral("select %1, sum(iif(%2,1,0)) as DEBTORS from (%3)")
        .arg(sums.join(QStringLiteral(", ")), anyDebt.join(QStringLiteral(" or ")), balancesSql());
}

}  // namespace

Result<OverviewTotals> overviewTotals(Session& session) {
    const Outcome refused = checkRight(session.prv, Right::ZK, kLevelView);
    if (refused.hasMessage())
        return Result<OverviewTotals>::failed(refused);
    return guarded([&] {
        const RowSet row = session.tdm.select(totalsSql());
        OverviewTotals t;
        for (int code = 1; code <= kLastResource; ++code) {
            // Dues are money already; a resource's units are priced at today's price.
            const double price = code == 1 ? 1.0 : session.tdm.prices().forResource(code);
            ServiceTotals s;
            s.code = code;
            s.owed = row.value(0, QStringLiteral("OWED%1").arg(code)).toDouble() * price;
            s.overpaid = row.value(0, QStringLiteral("OVER%1").arg(code)).toDouble() * price;
            s.debtors = row.value(0, QStringLiteral("DEBTORS%1").arg(code)).toInt();
            t.services.push_back(s);
        }
        t.debtors = row.value(0, QStringLiteral("DEBTORS")).toInt();
        return t;
    });
}
