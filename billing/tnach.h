#pragma once
#include <array>
#include <optional>
#include "billing/charge_commands.h"
#include "ui/record_dialog.h"
#include "ui/register_face.h"

class QComboBox;
class DateBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// "Членский взнос": adds a charge to the card's garage or edits one, or, in bulk mode, adds
// the same charge to every garage selected in the register.
class TNach : public RecordDialog {
    Q_OBJECT
  public:
    // Single-garage mode: the new or the stored charge the dialog was opened with.
    TNach(Session& session, const ChargeDialog& dialog, QWidget* parent = nullptr);
    // Bulk mode over the register's selection; tab is re-opened after every run.
    TNach(Session& session, const ChargeDialog& dialog, const BulkSelection& selection,
          RegisterFace* tab, QWidget* parent = nullptr);

    // The garages a "Принять" in bulk mode would still charge.
    QList<int> pendingGarages() const { return bulk_ ? bulk_->garages : QList<int>(); }

    // Clicking a method's radio button.
    void chooseMethod(ChargeMethod method);

  protected:
    Result<int> save() override;

  private:
    void build(const ChargeDialog& dialog);
    void showMethod(ChargeMethod method);
    ChargeInput input() const;
    Result<int> saveBulk(const ChargeInput& in);

    ChargeInput values_;
    std::optional<BulkSelection> bulk_;
    RegisterFace* tab_ = nullptr;

    std::array<QRadioButton*, 3> methods_{};
    QGroupBox* amountBox_ = nullptr;
    QLineEdit* amount_ = nullptr;
    DateBox* srok_ = nullptr;
    QComboBox* nazn_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
};
