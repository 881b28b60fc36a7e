#pragma once
#include <QDialog>
#include "app/login.h"

class QLineEdit;
class QPushButton;
class Prompter;
class TDM;

// "Вход в программу": created once at program start and shown modally by the start-up.
class TLogin : public QDialog {
    Q_OBJECT
  public:
    TLogin(TDM& tdm, Prompter& prompter, QWidget* parent = nullptr);

    // Before the first show: admin / 649, or empty fields; the password masked either way.
    void prefill(bool defaultAdmin);

    // GOOD: true after a successful login; "Отмена" sets it false, the window's close box
    // leaves it as it was.
    bool good() const { return result_.good; }
    const LoginResult& loginResult() const { return result_; }

    QLineEdit* loginEdit() const { return login_; }
    QLineEdit* passwordEdit() const { return password_; }

  private:
    void enter();
    void cancel();

    TDM& tdm_;
    Prompter& prompter_;
    QLineEdit* login_;
    QLineEdit* password_;
    QPushButton* enterButton_;
    LoginResult result_;
};
