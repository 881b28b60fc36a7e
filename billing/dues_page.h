#pragma once
#include <functional>
#include <optional>
#include "core/outcome.h"
#include "ui/card_page.h"

class QLineEdit;
class QPushButton;
class RowSetModel;
class ToneGrid;
class QGroupBox;

// The card's tab "Членские взносы": the garage's charges with what was paid on each, the
// payments of the focused charge, and the garage's dues balance. Shown, it puts the cursor
// and the focus on the oldest charge with a debt; Insert adds a payment for it.
class DuesPage : public CardPage {
    Q_OBJECT
  public:
    explicit DuesPage(Session& session, QWidget* parent = nullptr);

    void showGarage(int kod) override;

    // The commands of the tab's buttons and double clicks.
    void addCharge();
    void editCharge();
    void deleteCharge();
    void addPayment();
    void viewPayment();
    void deletePayment();

    ToneGrid* charges() const { return charges_; }
    ToneGrid* payments() const { return payments_; }
    QPushButton* receiptButton() const { return receipt_; }
    // The charge and the payment the cursors are on, when there are any.
    std::optional<int> focusedCharge() const;
    std::optional<int> focusedPayment() const override;
    // PerChv: the garage's dues balance as the boxes show it.
    double perChv() const { return perChv_; }

  signals:
    // A charge was saved: its purpose may have joined the directory.
    void purposesChanged();

  private:
    QGroupBox* buildCharges();
    QGroupBox* buildPayments();
    QWidget* buildBalance();
    // Reads the charges again with the cursor on that row number (clamped; kOldestUnpaid:
    // the oldest charge with a debt, else the first), then the payments of the charge there
    // and the balance boxes.
    static constexpr int kOldestUnpaid = -1;
    void reloadCharges(int focusRow);
    void reloadPayments(int focusRow = 0);
    void refreshBalance();
    void afterChange(int focusRow);
    void report(const Outcome& outcome);

    Session& session_;
    int kod_ = 0;
    double perChv_ = 0;
    bool loading_ = false;  // the charges are being replaced: their focus moves on its own

    ToneGrid* charges_ = nullptr;
    RowSetModel* chargeModel_ = nullptr;
    ToneGrid* payments_ = nullptr;
    RowSetModel* paymentModel_ = nullptr;
    QPushButton* receipt_ = nullptr;
    QLineEdit* pereplata_ = nullptr;
    QLineEdit* dolg_ = nullptr;
};
