#include "card/car_commands.h"

#include "card/field_binding.h"
#include "core/session.h"
#include "data/datasets.h"

namespace {

const TextField<CarInput> kTexts[] = {{"GOSNOM", &CarInput::gosNom},
                                      {"MARKA", &CarInput::marka},
                                      {"CVET", &CarInput::cvet},
                                      {"PRIM", &CarInput::prim}};

}  // namespace

Result<CarDialog> newCar(Session& session, GarageState state, std::optional<int> focusedPass) {
    const Outcome refused = checkCardAdd(session.prv, state);
    if (refused.hasMessage())
        return Result<CarDialog>::failed(refused);
    if (!focusedPass)
        return Result<CarDialog>::failed(Outcome::ok());
    CarInput values;
    values.kodProp = *focusedPass;
    return Result<CarDialog>::of({values, mayEditCard(session.prv)});
}

Result<CarDialog> openCar(Session& session, int kod) {
    const Result<QVariantMap> row = readCardRow(session, ds::AvtoTab(), kod);
    if (!row)
        return Result<CarDialog>::failed(row.outcome);
    CarInput values;
    values.kod = kod;
    values.kodProp = row->value(QStringLiteral("KOD_PROP")).toInt();
    loadFields(values, *row, kTexts);
    return Result<CarDialog>::of({values, mayEditCard(session.prv)});
}

Result<int> acceptCar(Session& session, const CarInput& input) {
    const Outcome refused = checkCardEdit(session.prv);
    if (refused.hasMessage())
        return Result<int>::failed(refused);
    QVariantMap row{{QStringLiteral("KOD_PROP"), input.kodProp},
                    {QStringLiteral("KOD_GAR"), session.kodGar}};
    storeFields(row, input, kTexts);
    return saveCardRow(session, ds::AvtoTab(), input.kod, row);
}

CardChange deleteCar(Session& session, std::optional<int> focused) {
    return deleteCardRow(session, ds::AvtoTab(), focused);
}
