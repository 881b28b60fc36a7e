#pragma once
#include "billing/payment_commands.h"
#include "ui/record_dialog.h"

class DateBox;
class QLineEdit;
class QPushButton;

// "Оплата членского взноса": a new payment of a charge of the card's garage, or an existing
// payment shown read-only. Opened from a card page that prints receipts, it offers
// "Принять и печать" too.
class TOplatCHV : public RecordDialog {
    Q_OBJECT
  public:
    // A new payment of charge kodNach with the figures proposed for it.
    TOplatCHV(Session& session, int kodNach, const PaymentProposal& proposal,
              QWidget* parent = nullptr);
    // A stored payment, for reading.
    TOplatCHV(Session& session, const PaymentView& view, QWidget* parent = nullptr);

    // The overpayment link; hidden when there is nothing to offer.
    QPushButton* link() const { return link_; }

  protected:
    Result<int> save() override;

  private:
    void build(const QString& charge);
    void takeOffered();

    int kodNach_ = 0;
    double remaining_ = 0;
    double offered_ = 0;

    QPushButton* link_ = nullptr;
    QLineEdit* charge_ = nullptr;
    QLineEdit* numKv_ = nullptr;
    DateBox* datPl_ = nullptr;
    QLineEdit* summa_ = nullptr;
    QLineEdit* prim_ = nullptr;
};
