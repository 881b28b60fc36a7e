#pragma once
#include <QWidget>
#include <functional>
#include <optional>
#include "cash/cash_commands.h"
#include "cash/cash_query.h"
#include "ui/cash_face.h"

class CashJournalModel;
class QComboBox;
class DateBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolButton;
class ToneGrid;
struct Session;

// The cash journal tab "ЖУРНАЛ КАССЫ": the selection panel, the journal grid and the
// command bar. The main window's cash page holds it above its status bar, into which the
// tab puts the total and the hint (attachStatusBar), and the command bar below that.
class TCashTab : public CashFace {
    Q_OBJECT
  public:
    explicit TCashTab(Session& session, QWidget* parent = nullptr);

    // The total and the hint go into the page's status bar.
    void attachStatusBar(QStatusBar* bar);
    QWidget* commandBar() const { return commandBar_; }

    // Sets the pickers to a period and opens the journal over it with no selection.
    void openPeriod(const JournalPeriod& period);
    // The purpose drop-down: the four resources, then SPR_NV; nothing chosen, no text.
    void fillPurposes();

    // Commands of the tab.
    void select();          // "Найти"
    void resetSelection();  // "Сбросить поиск"
    void refresh();        // "Обновить данные": the query in force, the pickers aside
    void addOperation();   // "Добавить"
    void editOperation();  // "Редактировать", double click
    void deleteOperation();  // "Удалить"

    void setWideCommand(const QString& objectName, std::function<void()> handler) override;

    bool isOpen() const { return open_; }
    const CashJournalQuery& query() const { return query_; }
    CashJournalModel* model() const { return model_; }
    ToneGrid* grid() const { return grid_; }
    // The operation of the grid's current row, in the order the grid shows.
    std::optional<int> currentKod() const override;
    const RowSet& rows() const override;
    QDate shownFrom() const override;
    QDate shownTo() const override;
    QString totalText() const;
    // Beside the total: how much of it is the cash desk's and how much the bank's.
    QString totalPartsText() const;

  signals:
    // An operation was saved: a purpose may have joined SPR_NV.
    void operationSaved();

  private:
    QWidget* buildSelectionPanel();
    QWidget* buildCommandBar();
    CashCriteria criteria() const;
    JournalPeriod pickerPeriod() const;
    // Re-opens with a query and focuses the row of kod (else the first); false, shown, when
    // the database failed, and the grid keeps what it had.
    bool reload(const CashJournalQuery& query, std::optional<int> kod = std::nullopt);
    void updateTotal();
    void runDialog(const Result<KassaForm>& form);
    void onHeaderClicked(int section);

    Session& session_;
    CashJournalQuery query_;
    bool open_ = false;

    CashJournalModel* model_ = nullptr;
    ToneGrid* grid_ = nullptr;
    DateBox* from_ = nullptr;
    DateBox* to_ = nullptr;
    QLineEdit* numGar_ = nullptr;
    QComboBox* purpose_ = nullptr;
    QComboBox* kind_ = nullptr;
    QComboBox* flow_ = nullptr;
    QToolButton* resetButton_ = nullptr;
    QLabel* totalLabel_ = nullptr;
    QLabel* partsLabel_ = nullptr;
    QWidget* commandBar_ = nullptr;
};
