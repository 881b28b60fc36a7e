#pragma once
#include "meters/resource_payment.h"
#include "ui/record_dialog.h"

class AmountEdit;
class DateBox;
class QLineEdit;

// The payment of units of one resource by the card's garage: "Кол-во ед." and "Сумма"
// follow each other through the resource's current price. Opened from a card page that
// prints receipts, it offers "Принять и печать" too.
class TOplatPok : public RecordDialog {
    Q_OBJECT
  public:
    // Over what newResourcePayment() or openResourcePayment() gave.
    TOplatPok(Session& session, int code, const ResourcePaymentDialog& dialog,
              QWidget* parent = nullptr);

  protected:
    Result<int> save() override;

  private:
    void unitsEdited();
    void sumEdited();

    int code_;
    ResourcePaymentInput values_;

    DateBox* dat_ = nullptr;
    QLineEdit* numKv_ = nullptr;
    AmountEdit* units_ = nullptr;
    AmountEdit* summa_ = nullptr;
    QLineEdit* prim_ = nullptr;
};
