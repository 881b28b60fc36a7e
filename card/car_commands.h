#pragma once
#include <QString>
#include <optional>
#include "card/card_access.h"
#include "card/card_commands.h"
#include "core/outcome.h"

struct Session;

// The car dialog's controls.
struct CarInput {
    std::optional<int> kod;  // empty: a new car
    int kodProp = 0;         // the pass it is written on
    QString gosNom;          // "Гос. №"
    QString marka;           // "Марка"
    QString cvet;            // "Цвет"
    QString prim;            // "Примечание"
};

struct CarDialog {
    CarInput values;
    bool canAccept = false;  // "Принять" shown
};

// "Добавить" of the cars list for the focused pass: the register right, a saved garage,
// then a pass (without one nothing happens: no value and no message).
Result<CarDialog> newCar(Session& session, GarageState state, std::optional<int> focusedPass);
// "Редактировать" on the car kod; read-only below the register right.
Result<CarDialog> openCar(Session& session, int kod);
// "Принять": the register right, then the row. Gives its key.
Result<int> acceptCar(Session& session, const CarInput& input);
// "Удалить": the focused car.
Change deleteCar(Session& session, std::optional<int> focused);
