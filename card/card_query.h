#pragma once
#include <QVariantMap>

class TDM;
struct DatasetDef;

// Statements of the garage card that nothing else uses.

// The row of a card table (GAR, VLAD, PROP, AVTO) with that key, read afresh; empty when
// another copy removed it. Throws fb::DbError.
QVariantMap rowByKod(TDM& dm, const DatasetDef& table, int kod);

// Whether the garage has a responsible owner other than owner kod (0 for a new owner).
// Throws fb::DbError.
bool hasOtherResponsible(TDM& dm, int kodGar, int kod);
