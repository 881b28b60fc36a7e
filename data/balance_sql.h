#pragma once
#include <QString>

// The rule "paid minus charged" as SQL, written once for every statement that needs it:
// the register, the debtor search and CHV_Dolg / Energ_Dolg. garageKey is what names the
// garage inside the statement: a column ("g.KOD") or a parameter (":KOD_GAR").

// Dues, in money: payments of type 1 minus the garage's charges.
QString duesBalanceSql(const QString& garageKey);
// Resource 2..5, in units: units paid minus units charged by readings.
QString resourceBalanceSql(int code, const QString& garageKey);
// A debt of such a balance, rounded as settledBalance() rounds so that the noise of
// fractional sums is no debt.
QString owesSql(const QString& balanceSql);
