#pragma once
#include <QDialog>

class QLineEdit;
class Prompter;
class TDM;

// "Смена пароля": the logged-in user types a new password twice. Stays open with what was
// typed when the change is refused.
class TPassword : public QDialog {
    Q_OBJECT
  public:
    TPassword(TDM& tdm, Prompter& prompter, int userKod, QWidget* parent = nullptr);

    QLineEdit* passwordEdit() const { return password_; }
    QLineEdit* repeatedEdit() const { return repeated_; }

  private:
    void onAccept();

    TDM& tdm_;
    Prompter& prompter_;
    int userKod_;
    QLineEdit* password_;
    QLineEdit* repeated_;
};
