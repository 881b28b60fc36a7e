#pragma once
#include "card/owner_commands.h"
#include "ui/input_binding.h"
#include "ui/record_dialog.h"

class QCheckBox;

// "Информация о владельце": adds or edits one owner of the card's garage.
class TVlad : public RecordDialog {
    Q_OBJECT
  public:
    TVlad(Session& session, const OwnerDialog& dialog, QWidget* parent = nullptr);

  protected:
    Result<int> save() override;

  private:
    OwnerInput values_;  // the key and what no control holds
    InputBinding<OwnerInput> bound_;
    QCheckBox* otv_ = nullptr;
};
