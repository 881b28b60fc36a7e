#pragma once
#include <QList>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include "data/spot.h"
#include "register/register_query.h"
#include "ui/register_face.h"

class Prompter;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
class RegisterModel;
class StreamedReader;
class ToneGrid;
class WaitCursor;
struct Session;
struct StreamedBatch;
namespace fb {
class DbError;
}

// The register tab "ЖУРНАЛ ГСК": search panel, grid of garages, status bar and command
// bar. The main window creates it once, re-opens it through reload() and reads the
// focused and selected garages from it.
class TRegisterTab : public RegisterFace {
    Q_OBJECT
  public:
    // The grid's font size and column widths are kept in korvel.ini in the program folder,
    // section [RegisterGrid].
    explicit TRegisterTab(Session& session, QWidget* parent = nullptr);
    ~TRegisterTab() override;

    // Re-opens the register with the query in force; the rows are read on the reader's
    // thread and arrive in batches (the status panel counts them). Every re-open leaves
    // nothing selected and the first row focused once it has arrived.
    bool reload() override;
    bool waitUntilLoaded() override;
    bool loading() const;
    void countRefresh() override;
    int garageCount() const;
    const MainSQL& mainSql() const { return mainSql_; }

    // Display mode (kept in the session): remembers the row number, re-opens, goes back to
    // that number once it has arrived.
    void setSpot(Spot spot);
    Spot spot() const;

    // The five debt columns by the service flags of a SETT row.
    void setDebtColumnsVisible(const QVariantMap& settRow) override;
    // Building-type and benefit drop-downs from their directories, nothing chosen.
    void fillFilters() override;

    // Every row: waits for a read still running first.
    void selectAll();
    void clearSelection();
    QList<int> selectedKods() const override;
    std::optional<int> focusedKod() const override;
    bool focusRow(int row);  // makes a row current; selects nothing
    // Makes the row of the garage kod current; false when the register does not show it.
    bool focusGarage(int kod) override;
    const RowSet& rows() const override;

    // Commands of the tab (its buttons call them; the main window's menu may too).
    // True when the criteria were searched for and the rows read.
    bool search();
    // Enter in a search box: the search, then the first garage found focused in the grid,
    // where Enter opens it. Exactly one garage found by "№ гаража" or "Владелец": its card
    // at once, the box keeping the focus for the next garage.
    void searchFromKeyboard(QLineEdit* box);
    void resetSearch();
    void deleteFocusedGarage();
    void refresh();
    void bulkCharge();
    void showTotalArea();

    void setBulkChargeItemEnabled(BulkItem item, bool enabled) override;
    void setWideCommand(const QString& objectName, std::function<void()> handler) override;

    ToneGrid* grid() const { return grid_; }
    RegisterModel* model() const { return model_; }

  signals:
    // A read ended: its last batch arrived (true) or it failed (false).
    void readEnded(bool complete);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Where the cursor goes once the rows of a read arrive: a row number (the last row when
    // the read brings fewer) or a garage. Dropped when the person moves the cursor first.
    struct FocusTarget {
        enum class Kind { Row, Garage };
        Kind kind;  // {} is the first row
        int value;
    };
    QWidget* buildSearchPanel();
    QWidget* buildStatusBar();
    QWidget* buildCommandBar();
    RegisterCriteria criteria() const;
    void clearCriteria();
    // Starts reading the rows of a query (after filling the search set with fillSql when
    // given); false, shown, when the read could not start. onFirstBatch runs when the new
    // rows replace the old ones: a query only takes effect once it has brought rows.
    bool openQuery(const MainSQL& query, FocusTarget focus = {}, const QString& fillSql = {},
                   std::function<void()> onFirstBatch = {});
    void onBatch(const StreamedBatch& batch);
    void onReadFailed(int read, const fb::DbError& error, int rowsSoFar);
    void aimFocus(int fromRow, bool complete);
    void focusRowQuietly(int row);
    void finishKeyboardSearch(bool complete);
    void onHeaderClicked(int section);
    void onDisplayModeClicked();
    void editFocused();

    Session& session_;
    MainSQL mainSql_;

    StreamedReader* reader_ = nullptr;
    int read_ = 0;  // the read whose batches are shown
    int expected_ = 0;
    bool lastReadFailed_ = false;
    std::function<void()> onFirstBatch_;
    std::optional<FocusTarget> focusTarget_;
    bool movingCursor_ = false;            // the tab itself moves the cursor
    QLineEdit* keyboardSearch_ = nullptr;  // the box whose Enter started the read
    std::unique_ptr<WaitCursor> waitCursor_;

    RegisterModel* model_ = nullptr;
    ToneGrid* grid_ = nullptr;
    QLineEdit* numGar_ = nullptr;
    QComboBox* vidStr_ = nullptr;
    QLineEdit* owner_ = nullptr;
    QComboBox* lgota_ = nullptr;
    QLineEdit* card_ = nullptr;
    QLineEdit* gosNom_ = nullptr;
    QCheckBox* debtors_ = nullptr;
    QCheckBox* noResponsible_ = nullptr;
    QToolButton* resetButton_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QRadioButton* units_ = nullptr;
    QRadioButton* currency_ = nullptr;
    QMenu* bulkMenu_ = nullptr;
    QList<QAction*> bulkActions_;
    bool shownOnce_ = false;
};
