/*
 * Base of the add and edit dialogs. The constructor stacks a body layout for the subclass above
 * the accept and cancel row. Accepting runs the subclass's save() under a wait cursor and reports
 * its outcome. The dialog closes only on success and keeps the written key in savedKod_.
 * offerAcceptAndPrint adds a second path into the same onAccept, which then hands that key to a
 * print callback.
 */
#include "ui/record_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include "core/session.h"
#include "ui/focus_input.h"
#include "ui/wait.h"

RecordDialog::RecordDialog(Session& session, const QString& caption, QWidget* parent)
    : QDialog(parent), session_(session) {
    setWindowTitle(caption);
    // The dialog is not deleted on closing, so the caller can still read savedKod() after it
    // closes.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    body_ = new QVBoxLayout;
    layout->addLayout(body_);
    buttons_ = makeDialogButtons(this, QStringLiteral("Принять"), QStringLiteral("Отмена"),
                                 [this] { onAccept(); });
    layout->addWidget(buttons_.row);
    // The dialog's size follows its contents' size hint as the subclass adds or shows controls.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void RecordDialog::offerAcceptAndPrint(std::function<void(int kod)> print) {
    // A second call, or an empty print function, adds nothing, so the button and its shortcuts
    // exist at most once.
    if (acceptAndPrint_ || !print)
        return;
    acceptAndPrint_ = new QPushButton(QStringLiteral("Принять и печать"), buttons_.row);
    acceptAndPrint_->setObjectName(QStringLiteral("btnOkPrint"));
    acceptAndPrint_->setAutoDefault(false);
    acceptAndPrint_->setToolTip(QStringLiteral("Ctrl+Enter"));
    // Follows a view-only state set before this call.
    acceptAndPrint_->setVisible(!buttons_.accept->isHidden());
    auto* row = static_cast<QHBoxLayout*>(buttons_.row->layout());
    // Placed directly before "Принять" in the row.
    row->insertWidget(row->indexOf(buttons_.accept), acceptAndPrint_);
    QWidget::setTabOrder(acceptAndPrint_, buttons_.accept);
    QWidget::setTabOrder(buttons_.accept, buttons_.reject);
    const auto run = [this, print = std::move(print)] {
        // The visibility check makes Ctrl+Enter do nothing while viewing only, when the button is
        // hidden. print runs after accept() and gets the key onAccept has just stored.
        if (acceptAndPrint_->isVisible() && onAccept())
            print(savedKod_);
    };
    connect(acceptAndPrint_, &QPushButton::clicked, this, run);
    // Enter of the main keyboard and of the keypad, as "Принять" takes both.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(Qt::CTRL | key), this), &QShortcut::activated, this,
                run);
}

void RecordDialog::setViewOnly(bool viewOnly) {
    if (acceptAndPrint_)
        acceptAndPrint_->setVisible(!viewOnly);
    buttons_.accept->setVisible(!viewOnly);
    buttons_.accept->setDefault(!viewOnly);
    buttons_.accept->setEnabled(!viewOnly);
}

bool RecordDialog::onAccept() {
    // The wait cursor lives only while save() runs, so it is gone before any message appears.
    Result<int> result = [this] {
        const WaitCursor wait;
        return save();
    }();
    result.outcome.report(session_.prompter);
    // A refused save leaves the dialog open and the inputs untouched, with the focus moved to the
    // input the outcome names.
    if (!result) {
        focusRefusedInput(this, result.outcome);
        return false;
    }
    savedKod_ = *result;
    accept();
    return true;
}
