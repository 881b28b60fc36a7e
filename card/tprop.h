#pragma once
#include "card/pass_commands.h"
#include "ui/record_dialog.h"

class DateEdit;
class DateBox;
class QLineEdit;

// "Информация о пропуске": adds or edits one pass of the focused owner.
class TProp : public RecordDialog {
    Q_OBJECT
  public:
    TProp(Session& session, const PassDialog& dialog, QWidget* parent = nullptr);

  protected:
    Result<int> save() override;

  private:
    PassInput values_;  // the key and the owner
    QLineEdit* num_ = nullptr;
    DateBox* from_ = nullptr;
    DateEdit* to_ = nullptr;
    QLineEdit* card_ = nullptr;
};
