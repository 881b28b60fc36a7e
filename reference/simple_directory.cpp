/*
 * Holds the four uses of the shared directory window and the database steps behind it. Loading
 * opens the use's dataset. Writing a name checks the use's right, then inserts or renames in one
 * unit of work. Deleting hands the right, the key and a removal step to confirmedDelete. Every
 * step works only through the DirectoryUse it is given.
 */
#include "reference/simple_directory.h"

#include "core/guarded.h"
#include "core/session.h"
#include "data/datasets.h"
#include "data/tdm.h"

const std::array<DirectoryUse, 4>& directoryUses() {
    // The array is static, so the references handed to menu lambdas and to TSprDir stay valid for
    // the whole run.
    static const std::array<DirectoryUse, 4> uses = {{
        {"actDirSprVp", Right::SVP, &ds::Spr_VP, "Справочник видов приобретения", false, 50},
        {"actDirSprL", Right::SL, &ds::Spr_L, "Справочник льгот", true, 50},
        {"actDirSprVs", Right::SVS, &ds::Spr_VS, "Справочник видов строений", true, 50},
        // Purposes of dues and of cash operations: a cash operation's purpose takes 100.
        {"actDirSprNv", Right::SNV, &ds::Spr_NV, "Справочник назначений взноса", false, 100},
    }};
    return uses;
}

bool directoryEditable(const Prv& prv, const DirectoryUse& use) {
    return hasRight(prv, use.right, kLevelEdit);
}

Result<RowSet> loadDirectory(Session& session, const DirectoryUse& use) {
    // guarded turns a database exception into a failed Result that carries a message.
    return guarded([&] { return session.tdm.open(use.dataset()); });
}

Result<int> writeDirectoryName(Session& session, const DirectoryUse& use, int kod,
                               const QString& name) {
    // The right is checked before the database is touched, so a refused user gets only the
    // refusal.
    const Outcome refused = checkRight(session.prv, use.right, kLevelEdit);
    if (refused.hasMessage())
        return Result<int>::failed(refused);
    return guarded([&] {
        return session.tdm.unitOfWork([&](UnitOfWork& uow) {
            const QVariantMap row{{QStringLiteral("NAZV"), name}};
            // Key 0 inserts and returns the key insertNew gives. Any other key renames that entry
            // and returns the same key.
            if (kod == 0)
                return uow.insertNew(use.dataset(), row);
            QVariantMap renamed = row;
            renamed.insert(QStringLiteral("KOD"), kod);
            uow.update(use.dataset(), renamed);
            return kod;
        });
    });
}

Change deleteDirectoryName(Session& session, const DirectoryUse& use, std::optional<int> kod) {
    const DatasetDef& table = use.dataset();
    // The removal step is handed over as a callback that takes the key, and table refers to the
    // dataset of this use.
    return confirmedDelete(
        session, use.right, kod, [&table](UnitOfWork& uow, int key) { uow.remove(table, key); },
        Prompter::Buttons::OkCancel);
}
