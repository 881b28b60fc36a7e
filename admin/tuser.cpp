/*
 * The user window is built once and then refilled by load() for each add, edit or view. Its
 * widgets are the name, login and password fields and one drop-down per right, arranged in two
 * columns. Each drop-down sits in lists_ at its Right's index, and its item position is the stored
 * level, so load() and input() translate directly through currentIndex. "Принять" passes input()
 * to saveUser. Only a successful save records the written key in savedKod_ and closes the window.
 */
#include "admin/tuser.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include "core/session.h"
#include "ui/captioned.h"
#include "ui/password_edit.h"
#include "ui/typed_length.h"

TUser::TUser(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("User"));
    setWindowTitle(QStringLiteral("Пользователь"));

    auto* fields = new QFormLayout;
    fio_ = new QLineEdit;
    fio_->setObjectName(QStringLiteral("edtFio"));
    // Typing stops at the column sizes declared with the directory, so over-long text cannot be
    // entered here.
    limitTyping(fio_, kFioMaxLength);
    login_ = new QLineEdit;
    login_->setObjectName(QStringLiteral("edtLogin"));
    limitTyping(login_, kLoginMaxLength);
    password_ = makePasswordEdit(QStringLiteral("edtPassword"), kPasswordMaxLength);
    password_->setPlaceholderText(QStringLiteral("не менять"));
    password_->setToolTip(
        QStringLiteral("Новый пароль пользователя. Пустое поле оставляет прежний пароль."));
    addCaptionedRow(fields, QStringLiteral("ФИО"), fio_);
    addCaptionedRow(fields, QStringLiteral("Логин"), login_);
    addCaptionedRow(fields, QStringLiteral("Пароль"), password_);

    auto* columns = new QHBoxLayout;
    // Together the two columns must name each of the kRightCount rights exactly once, because
    // load() and input() index every slot of lists_.
    for (const auto* side : {&userWindowLeftRights(), &userWindowRightRights()}) {
        auto* form = new QFormLayout;
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        for (Right right : *side) {
            auto* list = new QComboBox;
            list->setObjectName(QStringLiteral("cb") + Prv::columnName(right));
            // Items come from rightLevelNames, so the index of the chosen item is the level
            // saveUser checks and stores.
            list->addItems(rightLevelNames(right));
            addCaptionedRow(form, rightLabel(right), list);
            lists_[size_t(right)] = list;
        }
        columns->addLayout(form);
    }

    buttons_ = makeDialogButtons(this, QStringLiteral("Принять"), QStringLiteral("Отмена"),
                                 [this] { onAccept(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(columns);
    layout->addWidget(buttons_.row);
}

// savedKod_ is reset so that a run closed without saving reports no key. The password is cleared
// on every opening, because a stored password is never shown.
void TUser::load(std::optional<int> kod, const UserInput& input, bool viewOnly) {
    kod_ = kod;
    savedKod_ = 0;
    fio_->setText(input.fio);
    login_->setText(input.login);
    password_->clear();
    maskPassword(password_);
    for (int r = 0; r < kRightCount; ++r)
        lists_[size_t(r)]->setCurrentIndex(input.levels[size_t(r)]);
    // Viewing only: nothing to accept, and Enter must not look as if it saved.
    buttons_.accept->setVisible(!viewOnly);
    buttons_.accept->setDefault(!viewOnly);
    buttons_.accept->setAutoDefault(!viewOnly);
    fio_->setFocus();
}

UserInput TUser::input() const {
    UserInput in;
    in.fio = fio_->text();
    in.login = login_->text();
    in.password = password_->text();
    for (int r = 0; r < kRightCount; ++r)
        in.levels[size_t(r)] = lists_[size_t(r)]->currentIndex();
    return in;
}

// kod_ decides between insert and update; the key returned is kept for the list window to refocus
// on.
void TUser::onAccept() {
    const Result<int> saved = saveUser(session_, kod_, input());
    if (!saved) {
        saved.outcome.report(session_.prompter);
        return;  // the window stays open with everything typed
    }
    savedKod_ = *saved;
    accept();
}
