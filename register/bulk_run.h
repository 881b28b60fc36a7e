#pragma once
#include <QList>
#include <optional>

class TRegisterTab;

// The garages a bulk command (charges, readings) works on: the register's selection,
// taken when its dialog opens. The dialog keeps this list, not the grid's selection, since
// re-opening the register clears the selection.
struct BulkSelection {
    QList<int> garages;          // the selected garages, in grid order
    std::optional<int> focused;  // the register's focused garage before the run

    // After a run stopped part way: the garages already done are dropped, so a second
    // "Принять" never charges a garage twice.
    void dropDone(int done) {
        garages.erase(garages.begin(), garages.begin() + qMin(done, int(garages.size())));
    }
};

BulkSelection bulkSelection(const TRegisterTab& tab);

// After a bulk run: the register re-opened with its query in force, so its balance columns
// show the new rows; focused where it was, or on the garage where the run stopped.
void reloadAfterBulk(TRegisterTab& tab, const BulkSelection& selection,
                     std::optional<int> stoppedAt);
