/*
 * Password-change dialog for the user whose code is passed in. Принять hands both typed passwords
 * to changeOwnPassword, which checks and stores them.
 */
#include "app/tpassword.h"

#include "admin/user_directory.h"
#include "app/login.h"
#include "ui/captioned.h"
#include "ui/dialog_buttons.h"
#include "ui/password_edit.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TPassword::TPassword(TDM& tdm, Prompter& prompter, int userKod, QWidget* parent)
    : QDialog(parent), tdm_(tdm), prompter_(prompter), userKod_(userKod) {
    setObjectName(QStringLiteral("TPassword"));
    setWindowTitle(QStringLiteral("Смена пароля"));

    password_ = makePasswordEdit(QStringLiteral("edNewPassword"), kPasswordMaxLength);
    repeated_ = makePasswordEdit(QStringLiteral("edRepeatedPassword"), kPasswordMaxLength);
    auto* fields = new QFormLayout;
    addCaptionedRow(fields, QStringLiteral("Новый пароль"), password_);
    addCaptionedRow(fields, QStringLiteral("Повторите пароль"), repeated_);

    const DialogButtons buttons = makeDialogButtons(
        this, QStringLiteral("Принять"), QStringLiteral("Отмена"), [this] { onAccept(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons.row);
    setMinimumWidth(320);
}

void TPassword::onAccept() {
    // Any message in the outcome, not only an error, is shown and keeps the dialog open with the
    // typed text. Only an outcome without a message accepts.
    const Outcome changed = changeOwnPassword(tdm_, userKod_, password_->text(), repeated_->text());
    if (changed.hasMessage()) {
        changed.report(prompter_);
        return;
    }
    accept();
}
