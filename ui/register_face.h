#pragma once
#include <QList>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <optional>

class RowSet;

// The register tab as the other subsystems see it: they add bulk items and wide commands
// to it, read its selection and re-open it after their work. The register tab implements it.
class RegisterFace : public QWidget {
    Q_OBJECT
  public:
    // Items of the bulk charge menu, as bulkChargeRequested() reports them: the dues, then
    // the resources by their type code, then the readings typed in a list.
    enum BulkItem {
        BulkDues = 1,
        BulkElectro = 2,
        BulkHvoda = 3,
        BulkGvoda = 4,
        BulkOtopl = 5,
        BulkReadingList = 6
    };

    using QWidget::QWidget;

    // Re-opens the register with the query in force. The rows arrive while the person
    // works; false when the read could not even start (shown). A failure part way is shown
    // when it happens and leaves the rows read so far.
    virtual bool reload() = 0;
    // Commands that need every row (all of them selected, an export, a list of every
    // garage) wait here for a read still running, with a progress dialog the person may
    // cancel; false when cancelled or the read failed.
    virtual bool waitUntilLoaded() = 0;
    // The garage count in the status bar, read again.
    virtual void countRefresh() = 0;
    // The five debt columns by the service flags of a SETT row.
    virtual void setDebtColumnsVisible(const QVariantMap& settRow) = 0;
    // Building-type and benefit drop-downs from their directories, nothing chosen.
    virtual void fillFilters() = 0;

    virtual QList<int> selectedKods() const = 0;        // in grid order
    virtual std::optional<int> focusedKod() const = 0;  // empty when the register has no rows
    // Makes the row of the garage kod current, or, while rows still arrive, once it has
    // arrived; false when the register does not show it.
    virtual bool focusGarage(int kod) = 0;
    // The rows the register shows.
    virtual const RowSet& rows() const = 0;

    virtual void setBulkChargeItemEnabled(BulkItem item, bool enabled) = 0;
    // The wide command buttons ("btnBankReceipts", "btnGarageInfo", "btnExport") stay
    // disabled until the subsystem that serves one installs its handler here.
    virtual void setWideCommand(const QString& objectName, std::function<void()> handler) = 0;

  signals:
    void addGarageRequested();
    void editGarageRequested(int kod);
    void bulkChargeRequested(int item);  // a BulkItem
    void refreshed();                    // by the refresh button, after the re-open
};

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

BulkSelection bulkSelection(const RegisterFace& tab);

// After a bulk run: the register re-opened with its query in force, so its balance columns
// show the new rows; focused where it was, or on the garage where the run stopped.
void reloadAfterBulk(RegisterFace& tab, const BulkSelection& selection,
                     std::optional<int> stoppedAt);
