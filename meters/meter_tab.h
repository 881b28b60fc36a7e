#pragma once
#include <QString>
#include <optional>
#include "core/change.h"
#include "core/outcome.h"
#include "data/row_set.h"

struct Session;

// The three figures under a meter tab's grids, in units.
struct MeterFigures {
    QString pereplata = QStringLiteral("0");  // "Переплата (ед)"
    QString dolg = QStringLiteral("0");       // "Долг (ед)"
    QString last = QStringLiteral("0");       // "Последнее показание (ед)"
};
// From the unit balance u (paid minus charged) and the last reading, if any.
MeterFigures meterFigures(double balance, std::optional<double> lastReading);
// The same for the session's garage as stored now.
Result<MeterFigures> loadMeterFigures(Session& session, int code);

// The session's garage's readings of resource code, newest first.
Result<RowSet> loadReadings(Session& session, int code);
// Its payments for the resource, newest first, with SumEdS and SummaS: the units and the
// money as "### ##0.00".
Result<RowSet> loadResourcePayments(Session& session, int code);

// Adding or deleting readings and payments: the cash right at its change level.
Outcome checkMeterEdit(const Session& session);

// The delete buttons: the right, a focused row, the usual question, then the one row. A
// reading goes alone (payments are not tied to readings).
Change deleteReading(Session& session, int code, std::optional<int> focused);
Change deleteResourcePayment(Session& session, int code, std::optional<int> focused);
