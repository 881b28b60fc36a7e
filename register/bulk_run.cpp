/*
 * Takes the register's selection when a bulk dialog opens, and afterwards re-opens the register,
 * focused on the garage where the run stopped or else on the earlier focus.
 */
#include "register/bulk_run.h"

#include "register/tregistertab.h"

BulkSelection bulkSelection(const TRegisterTab& tab) {
    return {tab.selectedKods(), tab.focusedKod()};
}

void reloadAfterBulk(TRegisterTab& tab, const BulkSelection& selection,
                     std::optional<int> stoppedAt) {
    tab.reload();
    if (const auto kod = stoppedAt ? stoppedAt : selection.focused)
        tab.focusGarage(*kod);
}
