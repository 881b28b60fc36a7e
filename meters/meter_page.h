#pragma once
#include <optional>
#include "core/outcome.h"
#include "data/row_set.h"
#include "ui/card_page.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class RowSetModel;
class ToneGrid;

// The grids and figures of one meter tab of the garage card, under the card's meter strip:
// the garage's readings on the left, its payments for the resource on the right, the unit
// overpayment, the unit debt and the last reading below.
class MeterPage : public CardPage {
    Q_OBJECT
  public:
    MeterPage(Session& session, int code, QWidget* parent = nullptr);

    void showGarage(int kod) override;
    int code() const { return code_; }
    std::optional<int> focusedPayment() const override;

    ToneGrid* readings() const { return readings_; }
    ToneGrid* payments() const { return payments_; }

    // The commands of the tab (its buttons and double clicks call them).
    void addReading();
    void editReading();
    void deleteReading();
    void addPayment();
    void editPayment();
    void deletePayment();

  private:
    QGroupBox* buildGroup(const QString& caption, ToneGrid*& grid, RowSetModel*& model,
                          QWidget* buttons);
    QWidget* buildFigures();
    void showRows(ToneGrid* grid, RowSetModel* model, Result<RowSet> rows, std::optional<int> kod);
    // Reads the list again with the cursor on the row of key kod (the first row without one).
    void showReadings(std::optional<int> kod = std::nullopt);
    void showPayments(std::optional<int> kod = std::nullopt);
    void refreshFigures();
    // After a dialog or a deletion: the figures, then the card's debt panel.
    void changed();
    template <class Window, class Data>
    void runDialog(Result<Data> opened, void (MeterPage::*reshow)(std::optional<int>));
    void report(const Outcome& outcome);

    Session& session_;
    int code_;
    bool shown_ = false;  // a stored garage is on the page
    ToneGrid* readings_ = nullptr;
    RowSetModel* readingsModel_ = nullptr;
    ToneGrid* payments_ = nullptr;
    RowSetModel* paymentsModel_ = nullptr;
    QLineEdit* pereplata_ = nullptr;
    QLineEdit* dolg_ = nullptr;
    QLineEdit* last_ = nullptr;
};
