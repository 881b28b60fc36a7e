/*
 * Implements Prompter with modal QMessageBox and QFileDialog calls, each parented through
 * dialogParent(), and forwards saved-document notices to the callback given to showSavedIn().
 * information, warning, error, confirm and confirmIrreversible share showBox(); choose builds its
 * own box because its buttons carry caller-given texts.
 */
#include "app/qt_prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The active modal dialog comes first, so a box raised while a dialog is open sits over that
// dialog; with no active window the box has no parent.
QWidget* dialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// The one place a message box is built: every kind of message goes through here, with
// Russian button texts whatever translations are installed.
QMessageBox::StandardButton showBox(QMessageBox::Icon icon, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, title, text, buttons, dialogParent());
    box.setDefaultButton(defaultButton);
    // Only buttons present in the box are relabelled, because button() returns null for the
    // others.
    static const std::pair<QMessageBox::StandardButton, const char*> texts[] = {
        {QMessageBox::Ok, "ОК"},
        {QMessageBox::Cancel, "Отмена"},
        {QMessageBox::Yes, "Да"},
        {QMessageBox::No, "Нет"},
    };
    for (const auto& [which, caption] : texts) {
        if (QAbstractButton* b = box.button(which))
            b->setText(QString::fromUtf8(caption));
    }
    // exec() returns the pressed standard button for a box built from standard buttons.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString applicationTitle() {
    return QApplication::applicationName();
}

}  // namespace

void QtPrompter::information(const QString& text) {
    showBox(QMessageBox::Information, applicationTitle(), text, QMessageBox::Ok, QMessageBox::Ok);
}

// Does nothing until showSavedIn() has set a callback.
void QtPrompter::documentSaved(const QString& path) {
    if (savedLine_)
        savedLine_(path);
}

void QtPrompter::warning(const QString& text) {
    showBox(QMessageBox::Warning, applicationTitle(), text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtPrompter::error(const QString& text) {
    showBox(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtPrompter::choose(const QString& text, const QString& first, const QString& second) {
    QMessageBox box(QMessageBox::Question, applicationTitle(), text, QMessageBox::NoButton,
                    dialogParent());
    QPushButton* yes = box.addButton(first, QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(second, QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    // Escape or closing the box counts as the second choice, so choose() returns false.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

bool QtPrompter::confirm(const QString& text, Buttons buttons) {
    const bool yesNo = buttons == Buttons::YesNo;
    const QMessageBox::StandardButton yes = yesNo ? QMessageBox::Yes : QMessageBox::Ok;
    const QMessageBox::StandardButton no = yesNo ? QMessageBox::No : QMessageBox::Cancel;
    // Yes or OK is the default button, so Enter confirms.
    return showBox(QMessageBox::Warning, QStringLiteral("Внимание"), text, yes | no, yes) == yes;
}

bool QtPrompter::confirmIrreversible(const QString& text) {
    // Here No is the default, so pressing Enter declines.
    return showBox(QMessageBox::Warning, QStringLiteral("Внимание"), text,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

QString QtPrompter::openFileName(const QString& title, const QString& filter,
                                 const QString& directory) {
    // An empty string means the dialog was cancelled.
    return QFileDialog::getOpenFileName(dialogParent(), title, directory, filter);
}
