#pragma once
#include <QVariantMap>

class UnitOfWork;
struct DatasetDef;

// Statements of the garage card that nothing else uses.

// Whether the garage has a responsible owner other than owner kod (0 for a new owner) and
// the owner leaving (a seller handing the garage over; 0 for none). Throws fb::DbError.
bool hasOtherResponsible(UnitOfWork& uow, int kodGar, int kod, int leaving = 0);

// Closes the ownership of owner kod: no longer responsible, alienated on datOt in the way
// sposOt. Throws fb::DbError.
void closeOwnership(UnitOfWork& uow, int kod, const QVariant& datOt, const QString& sposOt);
