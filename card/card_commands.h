#pragma once
#include <QVariantMap>
#include <functional>
#include <optional>
#include <utility>
#include "card/card_access.h"
#include "core/bad_input.h"
#include "core/change.h"
#include "core/outcome.h"
#include "core/row_gone.h"
#include "core/session.h"

class UnitOfWork;
struct DatasetDef;

// What every command of the garage card shares. The card's garage is the session's
// kodGar: the opening commands set it, and every row a dialog of the card adds belongs to
// it. None of the commands throws; a failure of the database comes back as its outcome
// and leaves the database as it was.

inline constexpr char kSaveGarageFirstMessage[] = "Сначала сохраните основные сведения о гараже";

// Building blocks of the commands.

// Saving anything in the card needs the register right at its change level.
Outcome checkCardEdit(const Prv& prv);
// "Добавить" of the owners, passes and cars lists: the right, then a saved garage.
Outcome checkCardAdd(const Prv& prv, GarageState state);

// The stored row of a card table, read afresh; refused with kRowGoneMessage when another
// copy removed it.
Result<QVariantMap> readCardRow(Session& session, const DatasetDef& table, int kod);

// The dialogs of the lists (owner, pass, car) hold values (an input struct with its kod)
// and canAccept ("Принять" shown).

// "Добавить": the right, a saved garage and, for a pass or a car, a focused row in the list
// above (without one nothing happens: no value and no message). An empty dialog for the
// command to fill.
template <class Dialog>
Result<Dialog> newCardDialog(const Prv& prv, GarageState state, bool hasRowAbove = true) {
    const Outcome refused = checkCardAdd(prv, state);
    if (refused.hasMessage())
        return Result<Dialog>::failed(refused);
    if (!hasRowAbove)
        return Result<Dialog>::failed(Outcome::ok());
    Dialog dialog;
    dialog.canAccept = true;
    return Result<Dialog>::of(std::move(dialog));
}

// "Редактировать": the dialog on the stored row kod, its values filled by load(values,
// row); read-only for a user who may not change the card.
template <class Dialog, class Load>
Result<Dialog> openCardDialog(Session& session, const DatasetDef& table, int kod, Load load) {
    const Result<QVariantMap> row = readCardRow(session, table, kod);
    if (!row)
        return Result<Dialog>::failed(row.outcome);
    Dialog dialog;
    dialog.values.kod = kod;
    load(dialog.values, *row);
    dialog.canAccept = mayEditCard(session.prv);
    return Result<Dialog>::of(std::move(dialog));
}

// A rule checked in the unit of work that writes the row, before it is written: an outcome
// with a message refuses the save and nothing is written. Throws fb::DbError.
using CardRowCheck = std::function<Outcome(UnitOfWork&)>;

// Writes a row in one unit of work: a new row with a fresh key when kod is empty,
// otherwise the row kod. The parent rows (the garage, the owner of a pass, the pass of a
// car) are locked first and must still be there; then check (when given) runs. The key
// written, or the outcome of the failure (kRowGoneMessage when the row to update or a
// parent no longer exists: nothing is written).
Result<int> saveCardRow(Session& session, const DatasetDef& table, std::optional<int> kod,
                        const QVariantMap& row, const QList<ParentRow>& parents,
                        const CardRowCheck& check = {});

// "Удалить" of a list: the right, a focused row, the confirmation, then the one row.
Change deleteCardRow(Session& session, const DatasetDef& table, std::optional<int> focused);
