/*
 * Loads and formats what a meter tab shows for the session's garage and resource code: the three
 * figures from the unit balance and the last reading, the readings list, and the payments list
 * with two text columns added. It also gates edits and deletions behind the cash right ZK. Each
 * loader wraps its database work in guarded, so a database failure comes back as the Result's
 * outcome rather than as an exception. Both deletions match the resource type as well as the key.
 */
#include "meters/meter_tab.h"

#include "card/card_texts.h"
#include "core/guarded.h"
#include "core/rights.h"
#include "core/session.h"
#include "data/balances.h"
#include "data/datasets.h"
#include "data/formatting.h"
#include "data/tdm.h"
#include "meters/meters_query.h"

MeterFigures meterFigures(double balance, std::optional<double> lastReading) {
    MeterFigures f;
    const double u = settledBalance(balance);
    // Only a non-negative settled balance fills the overpayment; a negative one leaves its default
    // "0".
    if (u >= 0)
        f.pereplata = unitsText(u);
    f.dolg = unitsText(debtOf(u));
    // Without any reading, last keeps its default "0".
    if (lastReading)
        f.last = decimalText(*lastReading);
    return f;
}

Result<MeterFigures> loadMeterFigures(Session& session, int code) {
    return guarded([&] {
        // Both reads run in one read-only unit of work, so the balance and the last reading come
        // from the same read.
        return session.tdm.readOnly([&](UnitOfWork& uow) {
            return meterFigures(Energ_Dolg(uow, session.kodGar, code),
                                lastReading(uow, session.kodGar, code));
        });
    });
}

Result<RowSet> loadReadings(Session& session, int code) {
    return guarded([&] {
        return session.tdm.open(ds::NachRes(code), {{QStringLiteral("KOD_GAR"), session.kodGar}});
    });
}

Result<RowSet> loadResourcePayments(Session& session, int code) {
    return guarded([&] {
        RowSet rows =
            session.tdm.open(ds::PlatezRes(code), {{QStringLiteral("KOD_GAR"), session.kodGar}});
        // For each pair, a string column named by the second entry is added and filled from the
        // first, through groupedMoneyText. The grid can then show the text columns while the
        // numeric ones stay in the set.
        for (const auto& [from, to] :
             {std::pair{"SUM_ED", "SumEdS"}, std::pair{"SUMMA", "SummaS"}}) {
            rows.addColumn(QLatin1String(to), QMetaType::fromType<QString>());
            for (int row = 0; row < rows.rowCount(); ++row)
                rows.setValue(row, QLatin1String(to),
                              groupedMoneyText(rows.value(row, QLatin1String(from))));
        }
        return rows;
    });
}

Outcome checkMeterEdit(const Session& session) {
    return checkRight(session.prv, Right::ZK, editLevel(Right::ZK));
}

Change deleteReading(Session& session, int code, std::optional<int> focused) {
    return confirmedDelete(session, Right::ZK, focused, [code](UnitOfWork& uow, int kod) {
        // Matching TIPRES as well as KOD means a key that belongs to another resource's reading
        // deletes nothing from this tab.
        uow.exec(QStringLiteral("delete from NACHISL_RES where KOD=:KOD and TIPRES=:T"),
                 {{QStringLiteral("KOD"), kod}, {QStringLiteral("T"), code}});
    });
}

Change deleteResourcePayment(Session& session, int code, std::optional<int> focused) {
    return confirmedDelete(session, Right::ZK, focused, [code](UnitOfWork& uow, int kod) {
        // The same scoping for payments: TIPOPER must be this resource's code.
        uow.exec(QStringLiteral("delete from PLATEZ where KOD=:KOD and TIPOPER=:T"),
                 {{QStringLiteral("KOD"), kod}, {QStringLiteral("T"), code}});
    });
}
