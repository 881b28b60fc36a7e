#pragma once
#include <QString>
#include <optional>
#include "core/outcome.h"
#include "core/rights.h"

class Prompter;
class TDM;
class UnitOfWork;

inline constexpr char kConfirmDeleteGarage[] = "Вы действительно хотите удалить запись?";
inline constexpr char kChooseRows[] = "Выберите нужные записи";

// What a register command ends with: the message to show, and whether the register must
// be re-opened because the database changed.
struct RegisterCommandResult {
    Outcome outcome;
    bool changed = false;
};

// "Удалить": the focused garage with everything that belongs to it, in one unit of work.
// focusedKod is empty when the register has no rows. Asks for confirmation through the
// prompter; a failure leaves the database as it was and returns the database's message.
RegisterCommandResult deleteFocusedGarage(TDM& dm, const Prv& prv, Prompter& prompter,
                                          std::optional<int> focusedKod);
// The cascade itself: owners, passes, cars, dues charges, overpayments, meter readings,
// payments, then the garage row. Cash-desk operations (KOD_GAR -1) are never touched.
void deleteGarageCascade(UnitOfWork& uow, int kod);

// "Начисления для выбранных гаражей": the right first, then the selection. ok() means the
// bulk charge menu may open.
Outcome checkBulkCharge(const Prv& prv, int selectedCount);

// "Общая площадь гаражей": over all garages, whatever the selection.
QString totalAreaText(TDM& dm);
// CountRefresh's text for the first status panel.
QString garageCountText(int count);
