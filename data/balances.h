#pragma once
#include <QString>
#include <QVariant>
#include "data/formatting.h"
#include "data/spot.h"

class TDM;
class UnitOfWork;

// A balance summed from many fractional amounts carries binary noise far below any kopeck
// or unit (0.3 paid against 0.1 + 0.2 charged leaves -5.6e-17). Balances are rounded to
// nine decimals before they are shown, coloured or tested for a debt, so a settled account
// reads 0 and owes nothing; every real amount is kept as it is.
inline constexpr int kBalanceDecimals = 9;
double settledBalance(double v);

// Balances are what was paid minus what was charged: below zero a debt, above zero an
// overpayment. Nothing is stored; every figure is computed from charges and payments.
double CHV_Dolg(TDM& dm, int kodGar);                  // dues, money
double Energ_Dolg(TDM& dm, int kodGar, int typeOper);  // resource 2..5, units
// The same inside a command's own transaction (sees its uncommitted rows).
double CHV_Dolg(UnitOfWork& uow, int kodGar);
double Energ_Dolg(UnitOfWork& uow, int kodGar, int typeOper);

// A debt as the bare amount, an overpayment with a leading "+"; money to kopecks, units to
// at most three decimals.
enum class Measure { Money, Units };
QString balanceText(double v, Measure measure);
// Tone of a balance for grids: -1 debt (red), +1 overpayment (green), 0 settled.
int balanceTone(const QVariant& v);

// Garage card dues tab: SUMPLAT, ZADOLZ, ZADOLZS of one charge row.
struct ChargeBalance {
    double sumPlat = 0;
    double zadolz = 0;
    QString zadolzS;
};
ChargeBalance chargeBalance(TDM& dm, int kodNach, double summa);
ChargeBalance chargeBalance(UnitOfWork& uow, int kodNach, double summa);
