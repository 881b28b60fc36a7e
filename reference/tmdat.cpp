/*
 * Edits the cooperative's details with one editor per OrgField: single-line edits, plus a
 * plain-text memo at kBankDataField. exec() first loads the row, and a failed read shows its
 * message and rejects without opening. "Принять" collects the editors into OrgDetails through the
 * same field table and saves them. A refusal keeps the dialog open and moves the focus to the
 * refused input. The editors and the field table share one index i, and edits_ leaves the memo's
 * slot null.
 */
#include "reference/tmdat.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include "core/session.h"
#include "ui/captioned.h"
#include "ui/dialog_buttons.h"
#include "ui/focus_input.h"
#include "ui/typed_length.h"

namespace {

// The memo's limit of characters, as the single-line edits have theirs.
void limitLength(QPlainTextEdit* memo, int maxLength) {
    // QPlainTextEdit has no length limit of its own, so any change that goes past the limit is cut
    // back. setPlainText fires textChanged again, but the text then fits, so the handler returns.
    // For example, a paste that reaches 230 characters with the cursor at 215 is cut to 200 with
    // the cursor at 200.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxLength] {
        const QString text = memo->toPlainText();
        if (text.size() <= maxLength)
            return;
        QTextCursor cursor = memo->textCursor();
        // The cursor is clamped because a position past the cut end would not exist.
        const int position = std::min(cursor.position(), maxLength);
        memo->setPlainText(text.left(maxLength));
        // setPlainText replaces the document, so the old cursor is stale and a fresh one is taken.
        cursor = memo->textCursor();
        cursor.setPosition(position);
        memo->setTextCursor(cursor);
    });
}

}  // namespace

TMDat::TMDat(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("MDat"));
    setWindowTitle(QStringLiteral("Справочник основных сведений"));

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (int i = 0; i < kOrgFieldCount; ++i) {
        const OrgField& f = orgFields()[i];
        // The memo is not stored in edits_, so its slot stays null, and load and details branch on
        // the same index.
        if (i == kBankDataField) {
            bankData_ = new QPlainTextEdit;
            bankData_->setObjectName(QStringLiteral("memBDATA"));
            bankData_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            bankData_->setTabChangesFocus(true);
            // The memo is five text lines tall, and its scroll bar is always shown for the longer
            // bank details.
            bankData_->setFixedHeight(bankData_->fontMetrics().lineSpacing() * 5);
            limitLength(bankData_, f.maxLength);
            addCaptionedRow(form, QString::fromUtf8(f.label), bankData_);
            continue;
        }
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("edt") + QLatin1String(f.column));
        limitTyping(edit, f.maxLength);
        // Matches the field by member pointer, not by position.
        if (f.member == &OrgDetails::inn)
            edit->setAlignment(Qt::AlignCenter);
        // Each single-line edit is at least about sixty average characters wide.
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 60);
        addCaptionedRow(form, QString::fromUtf8(f.label), edit);
        edits_[size_t(i)] = edit;
    }

    const DialogButtons buttons = makeDialogButtons(
        this, QStringLiteral("Принять"), QStringLiteral("Отмена"), [this] { onAccept(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons.row);
}

bool TMDat::load() {
    const Result<OrgDetails> d = loadOrgDetails(session_);
    if (!d) {
        d.outcome.report(session_.prompter);
        return false;
    }
    for (int i = 0; i < kOrgFieldCount; ++i) {
        const OrgField& f = orgFields()[i];
        if (i == kBankDataField)
            bankData_->setPlainText(*d.*f.member);
        else
            edits_[size_t(i)]->setText(*d.*f.member);
    }
    // Index 0 is the name, never the bank field, so its slot is not null.
    edits_[0]->setFocus();
    return true;
}

int TMDat::exec() {
    if (!load())
        return Rejected;
    return QDialog::exec();
}

OrgDetails TMDat::details() const {
    OrgDetails d;
    for (int i = 0; i < kOrgFieldCount; ++i) {
        const OrgField& f = orgFields()[i];
        d.*f.member = i == kBankDataField ? bankData_->toPlainText() : edits_[size_t(i)]->text();
    }
    return d;
}

void TMDat::onAccept() {
    const Outcome saved = saveOrgDetails(session_, details());
    if (saved.hasMessage()) {
        saved.report(session_.prompter);
        focusRefusedInput(this, saved);
        return;  // the dialog stays open with everything typed
    }
    accept();
}
