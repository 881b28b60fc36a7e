#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include "core/outcome.h"

class Progress;
class Prompter;

// The caption of a charge dialog in bulk mode: "Отопление (Выбранных гаражей: 3)".
QString bulkCaption(const QString& caption, int selected);

// How a bulk charge over the register's selection ended.
struct BulkCharge {
    Outcome outcome;                  // the failure or refusal; none when all done or stopped
    int charged = 0;                  // garages charged, each committed on its own
    std::optional<int> failedGarage;  // where it stopped: the register focuses it
    // Garages left out, by why: they held the same charge and the person kept them out; no
    // new reading was typed for them; another copy removed them before their turn.
    int skippedCharged = 0;
    int skippedEmpty = 0;
    int skippedRemoved = 0;
};

// The question before a bulk charge or bulk readings, asked once: "Начислить 120 гаражам
// «Членский взнос 2026» по 31.12.2026?" (what: the purpose or the resource; date: the due
// date or the readings' date).
QString bulkChargeQuestion(int garages, const QString& what, const QDate& date);
// Asks it with No as the default button; true for Yes.
bool confirmBulkCharge(Prompter& prompter, int garages, const QString& what, const QDate& date);
// What a bulk run did, told when it ends: "Начислено гаражам: 118." and, when some were left
// out, "Пропущено: 5 (уже начислено: 2, нет нового показания: 3)."
QString bulkSummary(const BulkCharge& run);

// Charges each garage in turn through chargeOne (one unit of work of its own, so a garage
// done stays done). The first failure stops the run: the garages before it keep their
// rows, the rest get none. Cancelling progress stops between garages.
BulkCharge chargeEach(const QList<int>& garages, Progress& progress,
                      const std::function<Outcome(int kodGar)>& chargeOne);
