#pragma once
#include <QList>
#include <QVariant>

class UnitOfWork;

// Statements of the dues commands that nothing else uses. All throw fb::DbError.

// The garage's area, DLINA × SHIR; a null dimension counts as 0.
double garageArea(UnitOfWork& uow, int kodGar);

// SETT's SPLOS as stored now (null when not set).
QVariant standardArea(UnitOfWork& uow);

// Removes the charges and every dues payment of them.
void removeChargesWithPayments(UnitOfWork& uow, const QList<int>& kods);
