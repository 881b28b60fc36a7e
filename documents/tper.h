#pragma once
#include <QDialog>
#include <array>
#include "documents/transfer_commands.h"
#include "ui/input_binding.h"

class QCheckBox;
class DateBox;
class QLineEdit;
class QPushButton;
struct Session;

// "Информация для переоформления": the contract's details and the new owner of the card's
// garage. Prints the sale contract or the deed of gift, and on "Добавить нового владельца и
// закрыть" closes the seller's ownership and adds the new owner.
class TPer : public QDialog {
    Q_OBJECT
  public:
    TPer(Session& session, const TransferDialog& dialog, QWidget* parent = nullptr);

    // Whether a print button was used (the question on closing is then not asked).
    bool printed() const { return printed_; }
    // The new owner's key after a successful accept.
    int addedKod() const { return addedKod_; }

    TransferInput input() const;
    void print(Contract contract);
    void addOwner();

  private:
    QWidget* buildContract(const TransferDialog& dialog);
    QWidget* buildOwner(const TransferDialog& dialog);

    Session& session_;
    int sellerKod_ = 0;
    bool printed_ = false;
    int addedKod_ = 0;
    QLineEdit* city_ = nullptr;
    QLineEdit* price_ = nullptr;
    std::array<QLineEdit*, 6> grounds_{};
    InputBinding<OwnerInput> bound_;
    QCheckBox* otv_ = nullptr;
    DateBox* datPr_ = nullptr;
};
