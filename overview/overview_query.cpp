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

// The services of the codes given that exist, each once, dues first.
QList<int> knownServices(const QList<int>& services) {
    QList<int> codes;
    for (int code = 1; code <= kLastResource; ++code)
        if (services.contains(code))
            codes << code;
    return codes;
}

// A service's price as a parameter of the statement: 1 for dues, which are money already.
QString priceParam(int code) {
    return code == 1 ? QStringLiteral("1")
                     : QStringLiteral("cast(:P%1 as double precision)").arg(code);
}

void bindPrices(Session& session, const QList<int>& codes, QVariantMap& params) {
    for (const int code : codes)
        if (isResource(code))
            params.insert(QStringLiteral("P%1").arg(code), session.tdm.prices().forResource(code));
}

// Every garage with its debt in money for the services, the largest first, and over all of
// them (window sums, before FIRST takes the top): per service what is owed, overpaid and by
// how many, and how many garages owe for any of them.
QString debtsSql(const QList<int>& codes) {
    QStringList debt{QStringLiteral("0")};
    QStringList sums;
    QStringList anyDebt{QStringLiteral("1=0")};
    for (const int code : codes) {
        debt << QStringLiteral("iif(B%1<0,-B%1*%2,0)").arg(code).arg(priceParam(code));
        sums << QStringLiteral(
                    "sum(iif(B%1<0,-B%1,0)) over () as OWED%1, sum(iif(B%1>0,B%1,0)) over () as "
                    "OVER%1, sum(iif(B%1<0,1,0)) over () as DEBTORS%1")
                    .arg(code);
        anyDebt << QStringLiteral("B%1<0").arg(code);
    }
    return QStringLiteral(
               "select first :N d.*, "
               "(select first 1 v.FIO from VLAD v where v.KOD_GAR=d.KOD and v.OTV=1 order by "
               "v.KOD) as FIO, "
               "(select first 1 coalesce(nullif(trim(v.TELDOM),''), nullif(trim(v.TELKON),''), "
               "nullif(trim(v.TELRAB),'')) from VLAD v where v.KOD_GAR=d.KOD and v.OTV=1 order "
               "by v.KOD) as TEL "
               "from (select KOD, NUMGAR, NUMGARN, %1 as DEBT, %2 sum(iif(%3,1,0)) over () as "
               "DEBTORS from (%4)) d order by d.DEBT desc, d.NUMGARN, d.KOD")
        .arg(debt.join(QStringLiteral(" + ")),
             sums.isEmpty() ? QString() : sums.join(QStringLiteral(", ")) + QStringLiteral(", "),
             anyDebt.join(QStringLiteral(" or ")), balancesSql());
}

// The first count rows of a statement's result, with its columns.
RowSet leadingRows(const RowSet& rows, int count) {
    RowSet lead;
    for (int c = 0; c < rows.columnCount(); ++c)
        lead.addColumn(rows.columnNames()[c], rows.columnType(c));
    for (int r = 0; r < count; ++r) {
        QVector<QVariant> values;
        for (int c = 0; c < rows.columnCount(); ++c)
            values << rows.value(r, c);
        lead.appendRow(std::move(values));
    }
    return lead;
}

// The key of a month in the statements below: year * 12 + month - 1.
int monthKey(const QDate& d) {
    return d.year() * 12 + d.month() - 1;
}

const char kMonthKeySql[] = "(extract(year from %1) * 12 + extract(month from %1) - 1)";

QString monthOf(const char* column) {
    return QLatin1String(kMonthKeySql).arg(QLatin1String(column));
}

// The codes as a list for "in (...)": numbers the program chose, never typed text.
QString codeList(const QList<int>& codes) {
    QStringList list{QStringLiteral("0")};
    for (const int code : codes)
        list << QString::number(code);
    return list.join(u',');
}

// The readings' units of each day in money, for the resources given.
QString readingsSql(const QList<int>& codes) {
    QStringList priced;
    for (const int code : codes)
        if (isResource(code))
            priced << QStringLiteral("%1, %2").arg(code).arg(priceParam(code));
    if (priced.isEmpty())
        return {};
    return QStringLiteral(
               "select DAT, sum(NACH * decode(TIPRES, %1, 0)) as S from NACHISL_RES where DAT >= "
               ":D1 and DAT < :D2 and TIPRES in (%2) group by DAT")
        .arg(priced.join(QStringLiteral(", ")), codeList(codes));
}

}  // namespace

Result<OverviewDebts> overviewDebts(Session& session, const QList<int>& services, int count) {
    const Outcome refused = checkRight(session.prv, Right::ZK, kLevelView);
    if (refused.hasMessage())
        return Result<OverviewDebts>::failed(refused);
    const QList<int> codes = knownServices(services);
    QVariantMap params{{QStringLiteral("N"), count}};
    bindPrices(session, codes, params);
    return guarded([&] {
        const RowSet rows = session.tdm.select(debtsSql(codes), params);
        OverviewDebts d;
        for (const int code : codes) {
            // Dues are money already; a resource's units are priced at today's price.
            const double price = code == 1 ? 1.0 : session.tdm.prices().forResource(code);
            ServiceTotals s;
            s.code = code;
            s.owed = rows.value(0, QStringLiteral("OWED%1").arg(code)).toDouble() * price;
            s.overpaid = rows.value(0, QStringLiteral("OVER%1").arg(code)).toDouble() * price;
            s.debtors = rows.value(0, QStringLiteral("DEBTORS%1").arg(code)).toInt();
            d.totals.services.push_back(s);
        }
        d.totals.debtors = rows.value(0, QStringLiteral("DEBTORS")).toInt();
        // With fewer debtors than asked for, the garages that owe nothing come after them.
        int owing = 0;
        while (owing < rows.rowCount() && rows.value(owing, QStringLiteral("DEBT")).toDouble() > 0)
            ++owing;
        d.debtors = leadingRows(rows, owing);
        return d;
    });
}

Result<std::vector<MonthFigures>> overviewMonths(Session& session, const QDate& first,
                                                 const QDate& last, const QList<int>& services) {
    const Outcome refused = checkRight(session.prv, Right::ZK, kLevelView);
    if (refused.hasMessage())
        return Result<std::vector<MonthFigures>>::failed(refused);
    const QDate from(first.year(), first.month(), 1);
    const QDate to = QDate(last.year(), last.month(), 1).addMonths(1);
    const QList<int> codes = knownServices(services);
    return guarded([&] {
        std::vector<MonthFigures> months;
        for (QDate m = from; m < to; m = m.addMonths(1))
            months.push_back({m});
        auto at = [&](int key) -> MonthFigures* {
            const int i = key - monthKey(from);
            return i >= 0 && i < int(months.size()) ? &months[size_t(i)] : nullptr;
        };
        const QVariantMap period{{QStringLiteral("D1"), QDateTime(from, QTime(0, 0))},
                                 {QStringLiteral("D2"), QDateTime(to, QTime(0, 0))}};
        TDM& dm = session.tdm;
        // The change of the dues debt each month: dues charged due in it less dues paid.
        std::vector<double> change(months.size(), 0.0);
        auto changeAt = [&](int key) -> double* {
            MonthFigures* m = at(key);
            return m ? &change[size_t(m - months.data())] : nullptr;
        };

        // The payments once: those of the services for the columns, dues for the debt.
        const RowSet paid = dm.select(
            QStringLiteral("select %1 as M, coalesce(BEZNAL, 0) as BANK, TIPOPER, sum(SUMMA) as "
                           "S from PLATEZ where DATPL >= :D1 and DATPL < :D2 and TIPOPER in (1, "
                           "%2) group by 1, 2, 3")
                .arg(monthOf("DATPL"), codeList(codes)),
            period);
        for (int r = 0; r < paid.rowCount(); ++r) {
            const int key = paid.value(r, QStringLiteral("M")).toInt();
            const int code = paid.value(r, QStringLiteral("TIPOPER")).toInt();
            const double s = paid.value(r, QStringLiteral("S")).toDouble();
            if (MonthFigures* m = at(key); m && codes.contains(code))
                (paid.value(r, QStringLiteral("BANK")).toInt() != 0 ? m->bank : m->cash) += s;
            if (double* c = changeAt(key); c && code == 1)
                *c -= s;
        }

        // Readings by day through the index of their dates, summed into months here.
        if (const QString sql = readingsSql(codes); !sql.isEmpty()) {
            QVariantMap params = period;
            bindPrices(session, codes, params);
            const RowSet read = dm.select(sql, params);
            for (int r = 0; r < read.rowCount(); ++r)
                if (MonthFigures* m =
                        at(monthKey(read.value(r, QStringLiteral("DAT")).toDateTime().date())))
                    m->charged += read.value(r, QStringLiteral("S")).toDouble();
        }

        const RowSet duesCharged = dm.select(
            QStringLiteral("select %1 as M, sum(SUMMA) as S from NACHISL where SROK >= :D1 and "
                           "SROK < :D2 group by 1")
                .arg(monthOf("SROK")),
            period);
        for (int r = 0; r < duesCharged.rowCount(); ++r) {
            const int key = duesCharged.value(r, QStringLiteral("M")).toInt();
            const double s = duesCharged.value(r, QStringLiteral("S")).toDouble();
            if (MonthFigures* m = at(key); m && codes.contains(1))
                m->charged += s;
            if (double* c = changeAt(key))
                *c += s;
        }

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
        for (size_t i = 0; i < months.size(); ++i) {
            debt += change[i];
            months[i].duesDebt = settledBalance(debt);
        }
        return months;
    });
}
