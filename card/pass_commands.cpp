/*
 * Builds, opens, saves and deletes the pass rows of the card's garage. newPass fills the dialog
 * with a fresh number and today, and openPass fills it from the stored row through load.
 * acceptPass turns the dialog's values back into a row under the session's garage. The card
 * helpers do the reading, writing and deleting.
 */
#include "card/pass_commands.h"

#include "card/field_binding.h"
#include "core/clock.h"
#include "core/guarded.h"
#include "core/session.h"
#include "data/datasets.h"
#include "data/formatting.h"
#include "data/tdm.h"
#include "data/typed_values.h"

namespace {

const TextField<PassInput> kTexts[] = {{"NUMCARD", &PassInput::numCard}};
const DateField<PassInput> kDates[] = {{"DATDO", &PassInput::datDo}};

void load(PassInput& values, const QVariantMap& row) {
    values.kodVlad = row.value(QStringLiteral("KOD_VLAD")).toInt();
    values.num = decimalText(row.value(QStringLiteral("NUM")));
    // The first day is always shown, so a null stored DATOT becomes an invalid QDate, which
    // acceptPass refuses until a day is chosen.
    values.datOt = shownDate(row.value(QStringLiteral("DATOT"))).value_or(QDate());
    loadFields(values, row, kTexts);
    loadFields(values, row, kDates);
}

}  // namespace

Result<PassDialog> newPass(Session& session, GarageState state, std::optional<int> focusedOwner) {
    Result<PassDialog> dialog =
        newCardDialog<PassDialog>(session.prv, state, focusedOwner.has_value());
    if (!dialog)
        return dialog;
    // Pass numbers run through the whole cooperative, not per garage.
    const Result<int> next =
        guarded([&] { return session.tdm.newKod(ds::PropTab().table, QStringLiteral("NUM")); });
    if (!next)
        return Result<PassDialog>::failed(next.outcome);
    dialog->values.kodVlad = *focusedOwner;
    dialog->values.num = QString::number(*next);
    // The first day defaults to the session clock's today, not the computer's date.
    dialog->values.datOt = session.clock.today();
    return dialog;
}

Result<PassDialog> openPass(Session& session, int kod) {
    return openCardDialog<PassDialog>(session, ds::PropTab(), kod, load);
}

Result<int> acceptPass(Session& session, const PassInput& input) {
    const Outcome refused = checkCardEdit(session.prv);
    if (refused.hasMessage())
        return Result<int>::failed(refused);
    // A box holding anything but digits, or a value too large for an int, is refused with "№
    // пропуска" named.
    const std::optional<int> num = typedInteger(input.num);
    if (!num)
        return Result<int>::failed(badInput(QStringLiteral("№ пропуска")));
    // An invalid date means no first day; the refusal names "с".
    if (!input.datOt.isValid())
        return Result<int>::failed(badInput(QStringLiteral("с")));
    // KOD_GAR always comes from the session, so a pass is saved under the garage the card shows,
    // whatever the input held.
    QVariantMap row{{QStringLiteral("KOD_VLAD"), input.kodVlad},
                    {QStringLiteral("KOD_GAR"), session.kodGar},
                    {QStringLiteral("NUM"), *num},
                    {QStringLiteral("DATOT"), dateValue(input.datOt)}};
    storeFields(row, input, kTexts);
    storeFields(row, input, kDates);
    // A new pass is issued to an owner who must still be there; an edited one keeps its owner.
    QList<ParentRow> parents{{QStringLiteral("GAR"), session.kodGar}};
    // VLAD is prepended, so the owner's row comes before the garage's in parents, as in the owner
    // save.
    if (!input.kod)
        parents.prepend({QStringLiteral("VLAD"), input.kodVlad});
    return saveCardRow(session, ds::PropTab(), input.kod, row, parents);
}

Change deletePass(Session& session, std::optional<int> focused) {
    return deleteCardRow(session, ds::PropTab(), focused);
}
