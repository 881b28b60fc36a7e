/*
 * Commands of the car dialog over the cars table, built on the shared card helpers. newCar gives
 * an empty dialog tied to the focused pass, and openCar reads a stored row and fills the dialog
 * through load. acceptCar writes the dialog's values with the garage, and for a new car the pass,
 * held as parents, and deleteCar removes the focused row. The text fields go through kTexts both
 * ways, so a column added there is read and written alike.
 */
#include "card/car_commands.h"

#include "card/field_binding.h"
#include "core/session.h"
#include "data/datasets.h"

namespace {

// Column names paired with the members they fill: load reads through this table and acceptCar
// stores through it.
const TextField<CarInput> kTexts[] = {{"GOSNOM", &CarInput::gosNom},
                                      {"MARKA", &CarInput::marka},
                                      {"CVET", &CarInput::cvet},
                                      {"PRIM", &CarInput::prim}};

void load(CarInput& values, const QVariantMap& row) {
    values.kodProp = row.value(QStringLiteral("KOD_PROP")).toInt();
    loadFields(values, row, kTexts);
}

}  // namespace

Result<CarDialog> newCar(Session& session, GarageState state, std::optional<int> focusedPass) {
    Result<CarDialog> dialog =
        newCardDialog<CarDialog>(session.prv, state, focusedPass.has_value());
    // The dialog only succeeds when focusedPass had a value, since its presence was passed as
    // hasRowAbove, so the dereference always has a pass to read.
    if (dialog)
        dialog->values.kodProp = *focusedPass;
    return dialog;
}

Result<CarDialog> openCar(Session& session, int kod) {
    return openCardDialog<CarDialog>(session, ds::AvtoTab(), kod, load);
}

Result<int> acceptCar(Session& session, const CarInput& input) {
    const Outcome refused = checkCardEdit(session.prv);
    // A refusal returns before any row is built or any database work starts.
    if (refused.hasMessage())
        return Result<int>::failed(refused);
    QVariantMap row{{QStringLiteral("KOD_PROP"), input.kodProp},
                    {QStringLiteral("KOD_GAR"), session.kodGar}};
    storeFields(row, input, kTexts);
    // A new car is written on a pass that must still be there; an edited one keeps its pass.
    QList<ParentRow> parents{{QStringLiteral("GAR"), session.kodGar}};
    // prepend puts the pass ahead of the garage, so for a new car the pass is held first.
    if (!input.kod)
        parents.prepend({QStringLiteral("PROP"), input.kodProp});
    return saveCardRow(session, ds::AvtoTab(), input.kod, row, parents);
}

Change deleteCar(Session& session, std::optional<int> focused) {
    return deleteCardRow(session, ds::AvtoTab(), focused);
}
