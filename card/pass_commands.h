#pragma once
#include <QDate>
#include <QString>
#include <optional>
#include "card/card_access.h"
#include "card/card_commands.h"
#include "core/outcome.h"

struct Session;

// The pass dialog's controls.
struct PassInput {
    std::optional<int> kod;      // empty: a new pass
    int kodVlad = 0;             // the owner it is issued to
    QString num;                 // "№ пропуска" as typed (digits)
    QDate datOt;                 // "с", always shown
    std::optional<QDate> datDo;  // "по" when ticked; a pass without end otherwise
    QString numCard;             // "№ магнитной карты (штрихкод)"
};

struct PassDialog {
    PassInput values;
    bool canAccept = false;  // "Принять" shown
};

// "Добавить" of the passes list for the focused owner: the register right, a saved garage,
// then an owner (without one nothing happens: no value and no message). Proposes the
// next pass number of the whole cooperative and today as the first day.
Result<PassDialog> newPass(Session& session, GarageState state, std::optional<int> focusedOwner);
// "Редактировать" on the pass kod; read-only below the register right.
Result<PassDialog> openPass(Session& session, int kod);
// "Принять": the register right, a pass number that is all digits and fits an integer, a
// first day; then the row. A number used by another pass is accepted. Gives its key.
Result<int> acceptPass(Session& session, const PassInput& input);
// "Удалить": the focused pass only; its cars stay.
Change deletePass(Session& session, std::optional<int> focused);
