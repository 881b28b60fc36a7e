#include "ui/record_dialog.h"

#include <QPushButton>
#include <QVBoxLayout>
#include "core/session.h"
#include "ui/focus_input.h"
#include "ui/wait.h"

RecordDialog::RecordDialog(Session& session, const QString& caption, QWidget* parent)
    : QDialog(parent), session_(session) {
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    body_ = new QVBoxLayout;
    layout->addLayout(body_);
    buttons_ = makeDialogButtons(this, QStringLiteral("Принять"), QStringLiteral("Отмена"),
                                 [this] { onAccept(); });
    layout->addWidget(buttons_.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void RecordDialog::setViewOnly(bool viewOnly) {
    buttons_.accept->setVisible(!viewOnly);
    buttons_.accept->setDefault(!viewOnly);
    buttons_.accept->setEnabled(!viewOnly);
}

void RecordDialog::onAccept() {
    Result<int> result = [this] {
        const WaitCursor wait;
        return save();
    }();
    result.outcome.report(session_.prompter);
    if (!result) {
        focusRefusedInput(this, result.outcome);
        return;
    }
    savedKod_ = *result;
    accept();
}
