#pragma once
#include "cash/cash_commands.h"
#include "ui/record_dialog.h"

class QComboBox;
class DateBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

// The dialog "Кассовая операция": a new cash operation or the edit of one. Created for one
// use; "Принять" saves through saveCashOperation and closes only when the operation was
// stored, so a refused save keeps everything typed.
class TKassa : public RecordDialog {
    Q_OBJECT
  public:
    TKassa(Session& session, const KassaForm& form, QWidget* parent = nullptr);

    KassaInput input() const;
    bool payerShown() const;

  protected:
    Result<int> save() override;

  private:
    void load(const KassaInput& in);
    void showPayerForFlow();

    std::optional<int> kod_;
    QRadioButton* cash_ = nullptr;
    QRadioButton* nonCash_ = nullptr;
    QRadioButton* income_ = nullptr;
    QRadioButton* expense_ = nullptr;
    DateBox* date_ = nullptr;
    QLineEdit* numKv_ = nullptr;
    QLineEdit* summa_ = nullptr;
    QGroupBox* payerBox_ = nullptr;
    QLineEdit* ktoopl_ = nullptr;
    QComboBox* naz_ = nullptr;
    QLineEdit* prim_ = nullptr;
};
