/*
 * Shows the four resource prices in edits that accept only numbers. exec() first loads the saved
 * prices and rejects without opening if they cannot be read. "Принять" gathers the four texts in
 * PriceTexts order and passes them to savePrices. A refusal keeps the dialog open on the refused
 * edit. A successful save emits pricesChanged before closing.
 */
#include "reference/tsprcen.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include "core/session.h"
#include "reference/price_directory.h"
#include "ui/captioned.h"
#include "ui/dialog_buttons.h"
#include "ui/focus_input.h"
#include "ui/numeric_edit.h"
#include "ui/typed_length.h"

TSprCen::TSprCen(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("SprCen"));
    setWindowTitle(QStringLiteral("Справочник цен"));

    auto* group = new QGroupBox(QStringLiteral("Стоимость единицы ресурса"), this);
    auto* form = new QFormLayout(group);
    // The object names follow the order of kPriceCaptions and PriceTexts: ee, hv, gv, ot.
    const char* const names[] = {"edtEE", "edtHV", "edtGV", "edtOT"};
    for (int i = 0; i < 4; ++i) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QLatin1String(names[i]));
        // A stored price is shown whole, however many digits it has: an edit that cut it
        // would save the cut number back.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 18);
        edit->setAlignment(Qt::AlignCenter);
        // Typing is capped at 10 characters, while the minimum width fits 18 zeros for longer
        // stored prices.
        limitTyping(edit, 10);
        NumericEditFilter::install(edit);
        addCaptionedRow(form, QString::fromUtf8(kPriceCaptions[i]), edit);
        edits_[i] = edit;
    }

    const DialogButtons buttons = makeDialogButtons(
        this, QStringLiteral("Принять"), QStringLiteral("Отмена"), [this] { onAccept(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons.row);
    // The dialog keeps the size of its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TSprCen::load() {
    PriceTexts texts;
    const Outcome outcome = loadPriceTexts(session_.tdm, texts);
    if (outcome.hasMessage()) {
        outcome.report(session_.prompter);
        return false;
    }
    // The order matches edits_ and the captions the edits were built with.
    const QString values[] = {texts.ee, texts.hv, texts.gv, texts.ot};
    for (int i = 0; i < 4; ++i)
        edits_[i]->setText(values[i]);
    edits_[0]->setFocus();
    return true;
}

int TSprCen::exec() {
    if (!load())
        return Rejected;
    return QDialog::exec();
}

void TSprCen::onAccept() {
    // The braced order must follow the fields of PriceTexts: ee, hv, gv, ot.
    const PriceTexts texts{edits_[0]->text(), edits_[1]->text(), edits_[2]->text(),
                           edits_[3]->text()};
    const PriceSave result = savePrices(session_.tdm, session_.prv, texts);
    if (!result.saved()) {
        result.outcome.report(session_.prompter);
        focusRefusedInput(this, result.outcome);
        return;  // the dialog stays open
    }
    // Emitted only after a save that succeeded. installReference connects it to the register's
    // reload.
    emit pricesChanged();
    accept();
}
