#pragma once
#include <QDialog>
#include <array>
#include "reference/org_details.h"

class QPlainTextEdit;
class QLineEdit;
struct Session;

// "Справочник основных сведений": the cooperative's details. Created once and reused; every
// exec() re-reads them.
class TMDat : public QDialog {
    Q_OBJECT
  public:
    explicit TMDat(Session& session, QWidget* parent = nullptr);

    bool load();
    int exec() override;

    OrgDetails details() const;
    QPlainTextEdit* bankData() const { return bankData_; }

  private:
    void onAccept();

    Session& session_;
    std::array<QLineEdit*, kOrgFieldCount> edits_{};  // null for the bank details
    QPlainTextEdit* bankData_ = nullptr;
};
