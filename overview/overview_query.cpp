#include "overview/overview_query.h"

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
    return QStringLiteral("select g.KOD, g.NUMGAR, g.NUMGARN, %1 from GAR g")
        .arg(columns.join(QStringLiteral(", ")));
}

// The sums over the garages: per service what is owed, overpaid, and by how many; and how
// many garages owe for any of the services given.
QString totalsSql(const QList<int>& services) {
    QStringList sums;
    QStringList anyDebt{QStringLiteral("1=0")};
    for (const int code : services) {
        sums << QStringLiteral(
                    "sum(iif(B%1<0,-B%1,0)) as OWED%1, sum(iif(B%1>0,B%1,0)) as "
                    "OVER%1, sum(iif(B%1<0,1,0)) as DEBTORS%1")
                    .arg(code);
        anyDebt << QStringLiteral("B%1<0").arg(code);
    }
    return QStringLiteral("select %1, sum(iif(%2,1,0)) as DEBTORS from (%3)")
        .arg(sums.join(QStringLiteral(", ")), anyDebt.join(QStringLiteral(" or ")), balancesSql());
}

// The services of the codes given that exist, each once, dues first.
QList<int> knownServices(const QList<int>& services) {
    QList<int> codes;
    for (int code = 1; code <= kLastResource; ++code)
        if (services.contains(code))
            codes << code;
    return codes;
}

// The key of a month in the statements below: year * 12 + month - 1.
int monthKey(const QDate& d) {
    return d.year() * 12 + d.month() - 1;
}

const char kMonthKeySql[] = "(extract(year from %1) * 12 + extract(month from %1) - 1)";

QString monthOf(const char* column) {
    return QLatin1String(kMonthKeySql).arg(QLatin1String(column));
}

// The services as a list for "in (...)": codes the program chose, never typed text.
QString codeList(const QList<int>& services) {
    QStringList codes;
    for (const int code : knownServices(services))
        codes << QString::number(code);
    return codes.isEmpty() ? QStringLiteral("0") : codes.join(u',');
}

}  // namespace

Result<std::vector<MonthFigures>> overviewMonths(Session& session, const QDate& first,
                                                 const QDate& last, const QList<int>& services) {
    const Outcome refused = checkRight(session.prv, Right::ZK, kLevelView);
    if (refused.hasMessage())
        return Result<std::vector<MonthFigures>>::failed(refused);
    const QDate from(first.year(), first.month(), 1);
    const QDate to = QDate(last.year(), last.month(), 1).addMonths(1);
    return guarded([&] {
        std::vector<MonthFigures> months;
        for (QDate m = from; m < to; m = m.addMonths(1))
            months.push_back({m});
        auto at = [&](const QVariant& key) -> MonthFigures* {
            const int i = key.toInt() - monthKey(from);
            return i >= 0 && i < int(months.size()) ? &months[size_t(i)] : nullptr;
        };
        const QVariantMap period{{QStringLiteral("D1"), QDateTime(from, QTime(0, 0))},
                                 {QStringLiteral("D2"), QDateTime(to, QTime(0, 0))}};
        const QString codes = codeList(services);
        TDM& dm = session.tdm;

        const RowSet paid = dm.select(
            QStringLiteral("select %1 as M, coalesce(BEZNAL, 0) as BANK, sum(SUMMA) as S from "
                           "PLATEZ where DATPL >= :D1 and DATPL < :D2 and TIPOPER in (%2) "
                           "group by 1, 2")
                .arg(monthOf("DATPL"), codes),
            period);
        for (int r = 0; r < paid.rowCount(); ++r)
            if (MonthFigures* m = at(paid.value(r, QStringLiteral("M")))) {
                const double s = paid.value(r, QStringLiteral("S")).toDouble();
                (paid.value(r, QStringLiteral("BANK")).toInt() != 0 ? m->bank : m->cash) += s;
            }

        const RowSet read = dm.select(
            QStringLiteral("select %1 as M, TIPRES, sum(NACH) as S from NACHISL_RES where "
                           "DAT >= :D1 and DAT < :D2 and TIPRES in (%2) group by 1, 2")
                .arg(monthOf("DAT"), codes),
            period);
        for (int r = 0; r < read.rowCount(); ++r)
            if (MonthFigures* m = at(read.value(r, QStringLiteral("M"))))
                m->charged +=
                    read.value(r, QStringLiteral("S")).toDouble() *
                    dm.prices().forResource(read.value(r, QStringLiteral("TIPRES")).toInt());

        // The dues debt: what stood before the first month (with charges and payments that
        // carry no date), then each month's change.
        const QVariantMap before{{QStringLiteral("D1"), QDateTime(from, QTime(0, 0))}};
        double debt =
            dm.scalar(QStringLiteral("select coalesce(sum(SUMMA), 0) from NACHISL where SROK < "
                                     ":D1 or SROK is null"),
                      before)
                .toDouble() -
            dm.scalar(QStringLiteral("select coalesce(sum(SUMMA), 0) from PLATEZ where TIPOPER "
                                     "= 1 and (DATPL < :D1 or DATPL is null)"),
                      before)
                .toDouble();
        std::vector<double> change(months.size(), 0.0);
        const RowSet duesCharged = dm.select(
            QStringLiteral("select %1 as M, sum(SUMMA) as S from NACHISL where SROK >= :D1 and "
                           "SROK < :D2 group by 1")
                .arg(monthOf("SROK")),
            period);
        const RowSet duesPaid = dm.select(
            QStringLiteral("select %1 as M, sum(SUMMA) as S from PLATEZ where TIPOPER = 1 and "
                           "DATPL >= :D1 and DATPL < :D2 group by 1")
                .arg(monthOf("DATPL")),
            period);
        if (services.contains(1))
            for (int r = 0; r < duesCharged.rowCount(); ++r)
                if (MonthFigures* m = at(duesCharged.value(r, QStringLiteral("M"))))
                    m->charged += duesCharged.value(r, QStringLiteral("S")).toDouble();
        for (const auto& [rows, sign] : {std::pair{&duesCharged, 1.0}, {&duesPaid, -1.0}})
            for (int r = 0; r < rows->rowCount(); ++r) {
                const int i = rows->value(r, QStringLiteral("M")).toInt() - monthKey(from);
                if (i >= 0 && i < int(change.size()))
                    change[size_t(i)] += sign * rows->value(r, QStringLiteral("S")).toDouble();
            }
        for (size_t i = 0; i < months.size(); ++i) {
            debt += change[i];
            months[i].duesDebt = settledBalance(debt);
        }
        return months;
    });
}

Result<RowSet> overviewDebtors(Session& session, const QList<int>& services, int count) {
    const Outcome refused = checkRight(session.prv, Right::ZK, kLevelView);
    if (refused.hasMessage())
        return Result<RowSet>::failed(refused);
    // Each service's debt in money: a resource's units at its price, bound as a parameter.
    QStringList debts{QStringLiteral("0")};
    QVariantMap params{{QStringLiteral("N"), count}};
    for (const int code : knownServices(services)) {
        if (code == 1) {
            debts << QStringLiteral("iif(B1<0,-B1,0)");
        } else if (isResource(code)) {
            debts << QStringLiteral("iif(B%1<0,-B%1*cast(:P%1 as double precision),0)").arg(code);
            params.insert(QStringLiteral("P%1").arg(code), session.tdm.prices().forResource(code));
        }
    }
    const QString sql =
        QStringLiteral(
            "select first :N d.KOD, d.NUMGAR, "
            "(select first 1 v.FIO from VLAD v where v.KOD_GAR=d.KOD and v.OTV=1 order by v.KOD) "
            "as FIO, "
            "(select first 1 coalesce(nullif(trim(v.TELDOM),''), nullif(trim(v.TELKON),''), "
            "nullif(trim(v.TELRAB),'')) from VLAD v where v.KOD_GAR=d.KOD and v.OTV=1 order by "
            "v.KOD) as TEL, d.DEBT "
            "from (select KOD, NUMGAR, NUMGARN, %1 as DEBT from (%2)) d "
            "where d.DEBT > 0 order by d.DEBT desc, d.NUMGARN, d.KOD")
            .arg(debts.join(QStringLiteral(" + ")), balancesSql());
    return guarded([&] { return session.tdm.select(sql, params); });
}

Result<OverviewTotals> overviewTotals(Session& session, const QList<int>& services) {
    const Outcome refused = checkRight(session.prv, Right::ZK, kLevelView);
    if (refused.hasMessage())
        return Result<OverviewTotals>::failed(refused);
    return guarded([&] {
        const QList<int> codes = knownServices(services);
        const RowSet row = session.tdm.select(totalsSql(codes));
        OverviewTotals t;
        for (const int code : codes) {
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
