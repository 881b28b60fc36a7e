#pragma once
#include <QList>
#include <QVariantMap>
#include <QWidget>
#include <functional>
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
class ToneGrid;
struct Session;

// The register tab "ЖУРНАЛ ГСК": search panel, grid of garages, status bar and command
// bar. The main window creates it once, re-opens it through reload() and reads the
// focused and selected garages from it.
class TRegisterTab : public RegisterFace {
    Q_OBJECT
  public:
    // The grid's font size and column widths are kept in korvel.ini in the program folder,
    // section [RegisterGrid].
    explicit TRegisterTab(Session& session, QWidget* parent = nullptr);

    // Closes and re-opens the register with the query in force, then CountRefresh. A
    // database failure is shown and leaves the rows as they were (false). Every re-open
    // leaves nothing selected and the first row focused.
    bool reload() override;
    void countRefresh() override;
    int garageCount() const;
    const MainSQL& mainSql() const { return mainSql_; }

    // Display mode (kept in the session): remembers the row number, re-opens, goes back to
    // that number.
    void setSpot(Spot spot);
    Spot spot() const;

    // The five debt columns by the service flags of a SETT row.
    void setDebtColumnsVisible(const QVariantMap& settRow) override;
    // Building-type and benefit drop-downs from their directories, nothing chosen.
    void fillFilters() override;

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

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* buildSearchPanel();
    QWidget* buildStatusBar();
    QWidget* buildCommandBar();
    RegisterCriteria criteria() const;
    void clearCriteria();
    // Reads the rows of a query under the wait cursor (progress once it takes long) and
    // focuses the row of that number, or the last; false (shown) when it failed.
    bool openQuery(const MainSQL& query, int focus = 0);
    void onHeaderClicked(int section);
    void onDisplayModeClicked();
    void editFocused();

    Session& session_;
    MainSQL mainSql_;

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
