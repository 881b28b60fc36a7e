/*
 * Helpers for bulk commands: capture the register's selection before a run and re-open the
 * register after it.
 */
#include "ui/register_face.h"

BulkSelection bulkSelection(const RegisterFace& tab) {
    return {tab.selectedKods(), tab.focusedKod()};
}

void reloadAfterBulk(RegisterFace& tab, const BulkSelection& selection,
                     std::optional<int> stoppedAt) {
    tab.reload();
    // The garage where the run stopped wins over the earlier focus; with neither, no row is
    // focused.
    if (const auto kod = stoppedAt ? stoppedAt : selection.focused)
        tab.focusGarage(*kod);
}
