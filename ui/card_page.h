#pragma once
#include <QDialog>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>

enum class GarageState;
struct Session;

// A tab of the garage card that another subsystem fills: the dues tab, the grids of a
// meter tab. The card tells it which garage it shows; the page tells the card when the
// debt panel needs reading again.
class CardPage : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;

    // The card shows the stored garage kod (0 while the garage is not yet saved). Called
    // when the card opens, after its first save and when the page's tab becomes current.
    virtual void showGarage(int kod) = 0;
    // The payment under the cursor of the page's payment list, which its receipt button
    // prints; empty when the page has no such list or no row.
    virtual std::optional<int> focusedPayment() const { return std::nullopt; }

    // Prints the receipt order of a payment just saved by a dialog opened from the page
    // ("Принять и печать"); set by the subsystem that makes the documents, empty without it.
    using PaymentPrinter = std::function<void(int paymentKod)>;
    void setPaymentPrinter(PaymentPrinter print) { printer_ = std::move(print); }
    const PaymentPrinter& paymentPrinter() const { return printer_; }

  signals:
    // Charges, readings or payments changed: the debt panel and the register are stale.
    void debtChanged();

  private:
    PaymentPrinter printer_;
};

// The garage card as the commands other subsystems add to it see it. The card implements it.
class CardFace : public QDialog {
    Q_OBJECT
  public:
    using QDialog::QDialog;

    virtual GarageState state() const = 0;
    // The owner under the cursor of the owners list; empty when the list has none.
    virtual std::optional<int> focusedOwner() const = 0;
    // Owners changed outside the owners list (a change of owner): the list is read again
    // with the cursor on owner kod, and the register learns of it.
    virtual void ownersChanged(std::optional<int> kod) = 0;
};

using CardPageFactory = std::function<CardPage*(Session&)>;
using CardCommand = std::function<void(CardFace&)>;

// What the subsystems add to every garage card opened after they installed themselves.
struct CardExtensions {
    std::map<int, CardPageFactory> pages;  // by tab index (TabDues, resourceTab(code))
    CardCommand transfer;  // "Переоформление"; the button is disabled without it
};

CardExtensions& cardExtensions();
