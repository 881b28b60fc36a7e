/*
 * Steps shared by the card's commands: the edit and add rights checks, a fresh read of one row, a
 * save and a confirmed deletion. The save runs in one unit of work, where it holds the parents,
 * runs the optional check, then inserts or updates. A refused check and a vanished row leave
 * saveCardRow as exceptions, caught outside guarded and mapped to outcomes, while other failures
 * come back through guarded's outcome.
 */
#include "card/card_commands.h"

#include "card/card_query.h"
#include "core/guarded.h"
#include "core/prompter.h"
#include "core/rights.h"
#include "core/session.h"
#include "data/datasets.h"
#include "data/tdm.h"

namespace {

// A check of saveCardRow that refused: leaves its unit of work by rolling it back.
struct CheckRefused {
    // Carries the refusal out of the unit-of-work lambda, which can only return a key.
    Outcome outcome;
};

// The new row under a fresh key, or the row kod updated; nothing when that row is gone.
std::optional<int> writeCardRow(UnitOfWork& uow, const DatasetDef& table, std::optional<int> kod,
                                const QVariantMap& row) {
    if (!kod)
        return uow.insertNew(table, row);
    QVariantMap keyed = row;
    keyed.insert(QStringLiteral("KOD"), *kod);
    // Zero affected rows means the row was removed elsewhere; saveCardRow turns the nullopt into
    // rowGone.
    if (uow.exec(table.updateSql(), keyed) == 0)
        return std::nullopt;
    return kod;
}

}  // namespace

Outcome checkCardEdit(const Prv& prv) {
    return checkRight(prv, Right::ZG, editLevel(Right::ZG));
}

Outcome checkCardAdd(const Prv& prv, GarageState state) {
    const Outcome refused = checkCardEdit(prv);
    // The right is checked first, so a user without it gets that refusal even on an unsaved
    // garage.
    if (refused.hasMessage())
        return refused;
    if (state == GarageState::Unsaved)
        return Outcome::information(QString::fromUtf8(kSaveGarageFirstMessage));
    return Outcome::ok();
}

Result<QVariantMap> readCardRow(Session& session, const DatasetDef& table, int kod) {
    Result<QVariantMap> row = guarded([&] { return session.tdm.rowByKod(table, kod); });
    // An empty map counts as a removed row; a database failure already came back as a failed
    // result.
    if (row && row->isEmpty())
        return Result<QVariantMap>::failed(rowGone());
    return row;
}

Result<int> saveCardRow(Session& session, const DatasetDef& table, std::optional<int> kod,
                        const QVariantMap& row, const QList<ParentRow>& parents,
                        const CardRowCheck& check) {
    Result<std::optional<int>> written;
    try {
        written = guarded([&] {
            return session.tdm.unitOfWork([&](UnitOfWork& uow) -> std::optional<int> {
                // The parents are held before the check runs, so the check and the write see the
                // same parent rows.
                holdParentRows(uow, parents);
                if (check) {
                    Outcome refused = check(uow);
                    if (refused.hasMessage())
                        throw CheckRefused{std::move(refused)};  // the unit rolls back
                }
                return writeCardRow(uow, table, kod, row);
            });
        });
    } catch (const CheckRefused& r) {
        return Result<int>::failed(r.outcome);
    } catch (const RowGone&) {
        return Result<int>::failed(rowGone());
    }
    // written fails on a database error, and it holds nullopt when the row being updated was gone.
    if (!written)
        return Result<int>::failed(written.outcome);
    if (!*written)
        return Result<int>::failed(rowGone());
    return Result<int>::of(**written);
}

Change deleteCardRow(Session& session, const DatasetDef& table, std::optional<int> focused) {
    return confirmedDelete(session, Right::ZG, focused,
                           [&table](UnitOfWork& uow, int kod) { uow.remove(table, kod); });
}
