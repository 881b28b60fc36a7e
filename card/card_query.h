#pragma once
#include <QVariantMap>

class UnitOfWork;
struct DatasetDef;

// Statements of the garage card that nothing else uses.

// Whether the garage has a responsible owner other than owner kod (0 for a new owner).
// Throws fb::DbError.
bool hasOtherResponsible(UnitOfWork& uow, int kodGar, int kod);
