#pragma once
#include "card/car_commands.h"
#include "ui/input_binding.h"
#include "ui/record_dialog.h"

// "Сведения об автомобиле": adds or edits one car on the focused pass.
class TAvto : public RecordDialog {
    Q_OBJECT
  public:
    TAvto(Session& session, const CarDialog& dialog, QWidget* parent = nullptr);

  protected:
    Result<int> save() override;

  private:
    CarInput values_;  // the key and the pass
    InputBinding<CarInput> bound_;
};
