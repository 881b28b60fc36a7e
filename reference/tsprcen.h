#pragma once
#include <QDialog>

class QLineEdit;
struct Session;

// "Справочник цен": the four unit prices of the resources. Created once and reused; every
// exec() re-reads the saved prices. A saved change emits pricesChanged() so that the
// register can recompute its money texts.
class TSprCen : public QDialog {
    Q_OBJECT
  public:
    explicit TSprCen(Session& session, QWidget* parent = nullptr);

    // Fills the edits from the database; false (message shown) when it cannot be read.
    bool load();
    // load(), then modal; Rejected without showing when the prices cannot be read.
    int exec() override;

  signals:
    void pricesChanged();

  private:
    void onAccept();

    Session& session_;
    QLineEdit* edits_[4] = {};
};
