#pragma once
#include <optional>

class TDM;
class UnitOfWork;

// Statements of the meter commands that nothing else uses. All throw fb::DbError.

// The previous reading of a garage for a resource: NOVPOK of its reading with the highest
// key (the one entered last, whatever its date); 0 when it has none.
double previousReading(UnitOfWork& uow, int kodGar, int tipres);
// The same, or nothing when the garage has no reading of the type.
std::optional<double> lastReading(UnitOfWork& uow, int kodGar, int tipres);

// The resource's unit price as stored now (SPRCEN read afresh): nothing without a price
// row, with a null or zero price.
std::optional<double> storedUnitPrice(TDM& dm, int code);
