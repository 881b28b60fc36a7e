/*
 * Login dialog: the user types a login and a password, and Вход checks them through logIn, closing
 * the dialog only on success, while Отмена clears the result and rejects. The caller calls prefill
 * before showing it, execs it, then reads good() and loginResult().
 */
#include "app/tlogin.h"

#include "admin/user_directory.h"
#include "core/prompter.h"
#include "ui/password_edit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Sets up the login field: it is capped at kLoginMaxLength characters and centred, to match the
// password field set up separately.
QLineEdit* credentialEdit(const char* objectName) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(objectName));
    edit->setMaxLength(kLoginMaxLength);
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

}  // namespace

TLogin::TLogin(TDM& tdm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), tdm_(tdm), prompter_(prompter) {
    setWindowTitle(QStringLiteral("Вход в программу"));
    setObjectName(QStringLiteral("TLogin"));

    login_ = credentialEdit("edLogin");
    password_ = makePasswordEdit(QStringLiteral("edPassword"), kPasswordMaxLength);
    password_->setAlignment(Qt::AlignCenter);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Логин"), login_);
    form->addRow(QStringLiteral("Пароль"), password_);

    auto* buttons = new QDialogButtonBox;
    enterButton_ = buttons->addButton(QStringLiteral("Вход"), QDialogButtonBox::AcceptRole);
    enterButton_->setObjectName(QStringLiteral("btnEnter"));
    enterButton_->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(enterButton_, &QPushButton::clicked, this, &TLogin::enter);
    connect(cancel, &QPushButton::clicked, this, &TLogin::cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(300);
}

void TLogin::prefill(bool defaultAdmin) {
    login_->setText(defaultAdmin ? QString::fromUtf8(kDefaultAdminLogin) : QString());
    password_->setText(defaultAdmin ? QString::fromUtf8(kDefaultAdminPassword) : QString());
    // Masked even then: the screen may be seen by others (the toggle shows it).
    maskPassword(password_);
}

void TLogin::enter() {
    // The result is stored even when the login is refused, so loginResult() always holds the last
    // attempt.
    result_ = logIn(tdm_, login_->text(), password_->text());
    if (!result_.good) {
        result_.outcome.report(prompter_);
        // On refusal the dialog stays open with both fields as typed, so the user can correct
        // them.
        return;
    }
    accept();
}

void TLogin::cancel() {
    // Resetting to a default LoginResult makes good() read false after Отмена, even when a refused
    // attempt was stored before.
    result_ = LoginResult();
    reject();
}
