/*
 * Supplies the data and rules behind the dues tab: the charges of the session's garage with what
 * was paid on each, the payments of one charge, and the garage's balance as the boxes show it. It
 * also holds the cash right check and the confirmed removals. Each database call is wrapped in
 * guarded, whose Result or Outcome the callers report.
 */
#include "billing/dues_tab.h"

#include "billing/billing_query.h"
#include "core/guarded.h"
#include "core/prompter.h"
#include "core/rights.h"
#include "core/session.h"
#include "data/balances.h"
#include "data/datasets.h"
#include "data/formatting.h"
#include "data/tdm.h"

Result<QList<ChargeLine>> loadChargeLines(Session& session) {
    return guarded([&] {
        // All charges and their balances are read in one read-only unit of work; chargeBalance
        // runs once per charge row.
        return session.tdm.readOnly([&](UnitOfWork& uow) {
            const RowSet rows =
                uow.select(ds::Nachis().selectSql, {{QStringLiteral("KOD_GAR"), session.kodGar}});
            QList<ChargeLine> lines;
            for (int i = 0; i < rows.rowCount(); ++i) {
                ChargeLine line;
                line.kod = rows.value(i, QStringLiteral("KOD")).toInt();
                line.srok = rows.value(i, QStringLiteral("SROK")).toDateTime();
                line.summa = rows.value(i, QStringLiteral("SUMMA")).toDouble();
                line.nazn = rows.value(i, QStringLiteral("NAZN")).toString();
                const ChargeBalance b = chargeBalance(uow, line.kod, line.summa);
                line.paid = b.sumPlat;
                line.difference = b.zadolz;
                line.differenceText = b.zadolzS;
                line.tone = balanceTone(b.zadolz);
                lines << line;
            }
            return lines;
        });
    });
}

int oldestUnpaidRow(const QList<ChargeLine>& lines) {
    int oldest = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].tone < 0 && (oldest < 0 || lines[i].srok <= lines[oldest].srok))
            oldest = i;
    return oldest;
}

Result<RowSet> loadPayments(Session& session, int kodNach) {
    return guarded([&] {
        return session.tdm.open(ds::Platez_CV(), {{QStringLiteral("KOD_NACH"), kodNach}});
    });
}

DuesBalance duesBalance(double d) {
    DuesBalance box;
    // All three start as the formatted zero, replacing the struct's plain "0"; then only one of
    // debt or overpayment is filled.
    box.pereplata = box.dolg = box.vznosy = groupedMoneyText(0.0);
    box.perChv = d;
    // The boxes show settledBalance of d while perChv keeps d unchanged. A shown −150 puts the
    // formatted 150 into Долг and Взносы; a shown 150 puts it into Переплата.
    const double shown = settledBalance(d);
    if (shown < 0) {
        box.dolg = groupedMoneyText(-shown);
        box.vznosy = box.dolg;
    } else {
        box.pereplata = groupedMoneyText(shown);
    }
    return box;
}

Result<DuesBalance> loadDuesBalance(Session& session) {
    return guarded([&] { return duesBalance(CHV_Dolg(session.tdm, session.kodGar)); });
}

Outcome checkDuesEdit(const Session& session) {
    return checkRight(session.prv, Right::ZK, editLevel(Right::ZK));
}

Change confirmedRemoval(Session& session, const char* question,
                        const std::function<void(UnitOfWork&)>& remove) {
    // Anything but Yes returns an empty Change: no message and nothing changed.
    if (!session.prompter.confirm(QString::fromUtf8(question), Prompter::Buttons::YesNo))
        return {};
    const Outcome failed = guarded([&] { session.tdm.unitOfWork(remove); });
    return {failed, !failed.hasMessage()};
}

Change deleteChargeWithPayments(Session& session, std::optional<int> focused) {
    const Outcome refused = checkDuesEdit(session);
    if (refused.hasMessage())
        return {refused, false};
    if (!focused)
        return {};
    return confirmedRemoval(session, kConfirmDeleteCharge,
                            [&](UnitOfWork& uow) { removeChargesWithPayments(uow, {*focused}); });
}

Change deletePayment(Session& session, std::optional<int> focused) {
    return confirmedDelete(session, Right::ZK, focused,
                           [](UnitOfWork& uow, int kod) { uow.remove(ds::Platez_CV(), kod); });
}
