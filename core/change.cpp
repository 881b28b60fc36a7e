/*
 * Deletes a list's focused row only after the rights check and the confirmation, in one guarded
 * unit of work.
 */
#include "core/change.h"

#include "core/guarded.h"
#include "core/prompter.h"
#include "core/session.h"
#include "data/tdm.h"

Change confirmedDelete(Session& session, Right right, std::optional<int> focused,
                       const std::function<void(UnitOfWork&, int)>& remove,
                       Prompter::Buttons buttons) {
    const Outcome refused = checkRight(session.prv, right, editLevel(right));
    if (refused.hasMessage())
        return {refused, false};
    // No focused row or a declined question gives an empty Change: no message and no re-read.
    if (!focused)
        return {};
    if (!session.prompter.confirm(QString::fromUtf8(kConfirmDelete), buttons))
        return {};
    const Outcome failed =
        guarded([&] { session.tdm.unitOfWork([&](UnitOfWork& uow) { remove(uow, *focused); }); });
    return {failed, !failed.hasMessage()};
}
