/*
 * Builds masked password edits with a trailing checkable action that switches the echo mode
 * between Password and Normal. maskPassword finds that action again by its object name through
 * showToggle, so the name set in makePasswordEdit and the one searched must stay the same.
 */
#include "ui/password_edit.h"

#include <QAction>
#include <QIcon>
#include <QLineEdit>

namespace {

QAction* showToggle(QLineEdit* edit) {
    // Null for an edit without that action; maskPassword then only resets the echo mode.
    return edit->findChild<QAction*>(QStringLiteral("actShowPassword"));
}

}  // namespace

QLineEdit* makePasswordEdit(const QString& objectName, int maxLength) {
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setMaxLength(maxLength);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // '*'

    auto* toggle = new QAction(QIcon::fromTheme(QStringLiteral("view-visible")),
                               QString::fromUtf8(kShowPasswordHint), edit);
    toggle->setObjectName(QStringLiteral("actShowPassword"));
    toggle->setToolTip(QString::fromUtf8(kShowPasswordHint));
    toggle->setCheckable(true);
    // The edit is the connection's context, so the connection ends when the edit is destroyed.
    QObject::connect(toggle, &QAction::toggled, edit, [edit](bool shown) {
        edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    edit->addAction(toggle, QLineEdit::TrailingPosition);
    return edit;
}

void maskPassword(QLineEdit* edit) {
    // Unchecking already masks through toggled; the echo mode is set again below for edits that
    // have no toggle.
    if (QAction* toggle = showToggle(edit))
        toggle->setChecked(false);
    edit->setEchoMode(QLineEdit::Password);
}
