#pragma once
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

class UnitOfWork;

// Statements of the dues commands that nothing else uses. All throw fb::DbError.

// The garage's area, DLINA × SHIR; a null dimension counts as 0.
double garageArea(UnitOfWork& uow, int kodGar);

// SETT's SPLOS as stored now (null when not set).
QVariant standardArea(UnitOfWork& uow);

// The garages still in the register that hold a dues charge of purpose nazn (blank: none
// given) due on day srok (invalid: no due date), read in one statement whatever the size of
// the selection it is compared with. A due date is stored as the day's midnight; a stored
// time of day still counts as that day.
QSet<int> garagesHoldingCharge(UnitOfWork& uow, const QString& nazn, const QDate& srok);

// Removes the charges and every dues payment of them.
void removeChargesWithPayments(UnitOfWork& uow, const QList<int>& kods);
