#pragma once
#include <QDialog>

class QLineEdit;
class Prompter;
class TDM;
struct Prv;

// "Справочник цен": the four unit prices of the resources. Created once and reused; every
// exec() re-reads the saved prices. A saved change emits pricesChanged() so that the
// register can recompute its money texts.
class TSprCen : public QDialog {
    Q_OBJECT
  public:
    TSprCen(TDM& dm, const Prv& prv, Prompter& prompter, QWidget* parent = nullptr);

    // Fills the edits from the database; false (message shown) when it cannot be read.
    bool load();
    // load(), then modal; Rejected without showing when the prices cannot be read.
    int exec() override;

  signals:
    void pricesChanged();

  private:
    void onAccept();

    TDM& dm_;
    const Prv& prv_;
    Prompter& prompter_;
    QLineEdit* edits_[4] = {};
};
