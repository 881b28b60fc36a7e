#pragma once
#include "meters/reading_commands.h"
#include "ui/record_dialog.h"
#include "ui/register_face.h"

class DateBox;
class QLineEdit;

// The meter reading dialog of one resource. Single-garage mode adds or edits a reading of
// the card's garage; bulk mode charges the same units to every garage selected in the
// register, advancing each garage's meter from its own previous reading.
class TPokazan : public RecordDialog {
    Q_OBJECT
  public:
    // Single-garage mode over what newReading() or openReading() gave.
    TPokazan(Session& session, int code, const ReadingDialog& dialog, QWidget* parent = nullptr);
    // Bulk mode over the register's selection as it is now.
    TPokazan(Session& session, int code, RegisterFace& registerTab, QWidget* parent = nullptr);

    bool bulk() const { return registerTab_ != nullptr; }
    const BulkSelection& selection() const { return selection_; }

  protected:
    Result<int> save() override;

  private:
    void build();
    void followReadings();
    Result<int> saveBulk();

    int code_;
    ReadingInput values_;
    RegisterFace* registerTab_ = nullptr;
    BulkSelection selection_;

    DateBox* dat_ = nullptr;
    QLineEdit* novpok_ = nullptr;
    QLineEdit* predpok_ = nullptr;
    QLineEdit* nach_ = nullptr;
    QLineEdit* prim_ = nullptr;
};
