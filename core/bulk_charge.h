#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include "core/outcome.h"

class Progress;

// The caption of a charge dialog in bulk mode: "Отопление (Выбранных гаражей: 3)".
QString bulkCaption(const QString& caption, int selected);

// How a bulk charge over the register's selection ended.
struct BulkCharge {
    Outcome outcome;                  // the failure or refusal; none when all done or stopped
    int charged = 0;                  // garages charged, each committed on its own
    std::optional<int> failedGarage;  // where it stopped: the register focuses it
};

// Charges each garage in turn through chargeOne (one unit of work of its own, so a garage
// done stays done). The first failure stops the run: the garages before it keep their
// rows, the rest get none. Cancelling progress stops between garages.
BulkCharge chargeEach(const QList<int>& garages, Progress& progress,
                      const std::function<Outcome(int kodGar)>& chargeOne);
