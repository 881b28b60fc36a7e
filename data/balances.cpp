/*
 * Computes garage balances and charge balances from the SQL rules of balance_sql.h, rounds them
 * with settledBalance and formats them for display. Each balance has a form that works inside an
 * open unit of work and a form over TDM that opens a read-only unit for it. balanceTone reduces a
 * stored balance to its sign: -1, 0 or 1.
 */
#include "data/balances.h"

#include <cmath>
#include "data/balance_sql.h"
#include "data/formatting.h"
#include "data/row_set.h"
#include "data/tdm.h"
#include "data/unit_of_work.h"

namespace {

const QString kKodGar = QStringLiteral("KOD_GAR");

double sumOrZero(UnitOfWork& uow, const QString& sql, const QVariantMap& params) {
    const QVariant v = uow.scalar(sql, params);
    return v.isNull() ? 0.0 : v.toDouble();
}

const QString kParam = QStringLiteral(":KOD_GAR");

// One garage's balance under a rule of balance_sql.h, rounded as every balance is.
double balanceOf(UnitOfWork& uow, const QString& balanceSql, int kodGar) {
    // The rule is a bare expression, so it is selected from Firebird's one-row RDB$DATABASE, with
    // the garage bound as KOD_GAR.
    const QVariant v = uow.scalar(
        QStringLiteral("select ") + balanceSql + QStringLiteral(" as BAL from RDB$DATABASE"),
        {{kKodGar, kodGar}});
    return settledBalance(v.toDouble());
}

}  // namespace

double CHV_Dolg(UnitOfWork& uow, int kodGar) {
    return balanceOf(uow, duesBalanceSql(kParam), kodGar);
}

double CHV_Dolg(TDM& dm, int kodGar) {
    return dm.readOnly([&](UnitOfWork& uow) { return CHV_Dolg(uow, kodGar); });
}

double Energ_Dolg(UnitOfWork& uow, int kodGar, int typeOper) {
    return balanceOf(uow, resourceBalanceSql(typeOper, kParam), kodGar);
}

double Energ_Dolg(TDM& dm, int kodGar, int typeOper) {
    return dm.readOnly([&](UnitOfWork& uow) { return Energ_Dolg(uow, kodGar, typeOper); });
}

double settledBalance(double v) {
    // Decimal rounding through text: exact for every magnitude, unlike scaling by 1e9.
    const double rounded = QString::number(v, 'f', kBalanceDecimals).toDouble();
    // Turns a -0.0 left by rounding a tiny negative into 0.0, so it neither reads as negative nor
    // shows a sign.
    return rounded == 0 ? 0.0 : rounded;
}

QString balanceText(double v, Measure measure) {
    v = settledBalance(v);
    // The sign is dropped here: a debt shows as the bare amount, and only an overpayment gets "+"
    // below.
    const QString amount =
        measure == Measure::Money ? groupedMoneyText(std::fabs(v)) : unitsText(std::fabs(v));
    // An overpayment too small to show is no overpayment.
    if (v > 0 && amount != groupedMoneyText(0.0) && amount != unitsText(0.0))
        return u'+' + amount;
    return amount;
}

int balanceTone(const QVariant& v) {
    const double d = v.isNull() ? 0.0 : settledBalance(v.toDouble());
    // A null stored balance counts as settled.
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

ChargeBalance chargeBalance(UnitOfWork& uow, int kodNach, double summa) {
    const double sm =
        sumOrZero(uow,
                  QStringLiteral(
                      "select sum(SUMMA) as SM from Platez where TIPOPER=1 and KOD_NACH=:KOD_NACH"),
                  {{QStringLiteral("KOD_NACH"), kodNach}});
    ChargeBalance b;
    // A negative sum of payments against the charge counts as nothing paid.
    b.sumPlat = sm < 0 ? 0 : sm;
    // For example, a charge of 1500 with 1000 paid gives zadolz -500, a debt.
    b.zadolz = settledBalance(b.sumPlat - summa);
    b.zadolzS = balanceText(b.zadolz, Measure::Money);
    return b;
}

ChargeBalance chargeBalance(TDM& dm, int kodNach, double summa) {
    return dm.readOnly([&](UnitOfWork& uow) { return chargeBalance(uow, kodNach, summa); });
}
