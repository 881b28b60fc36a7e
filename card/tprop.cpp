/*
 * Builds the pass dialog from the values the command prepared and turns its controls back into a
 * PassInput when saved. The constructor lays out the pass number, the validity range and the card
 * code, and fills each control from values_. save starts from that same copy, so the key and owner
 * it carries reach acceptPass unchanged. It overwrites only the four edited fields and returns
 * whatever acceptPass returns.
 */
#include "card/tprop.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include "core/clock.h"
#include "core/session.h"
#include "ui/captioned.h"
#include "ui/date_box.h"
#include "ui/date_edit.h"
#include "ui/numeric_edit.h"
#include "ui/plain_inputs.h"
#include "ui/typed_length.h"

TProp::TProp(Session& session, const PassDialog& dialog, QWidget* parent)
    : RecordDialog(session, QStringLiteral("Информация о пропуске"), parent),
      values_(dialog.values) {
    setObjectName(QStringLiteral("TProp"));
    num_ = new QLineEdit(values_.num);
    limitTyping(num_, 10);
    NumericEditFilter::install(num_, NumericEditFilter::Kind::Whole);

    // A stored start date that is not valid is replaced by today's date from the session clock.
    from_ = dateBox(nullptr, values_.datOt.isValid() ? values_.datOt : session.clock.today());
    // "по": unticked, no date and a pass without end; ticking it brings up today.
    to_ = new DateEdit;
    to_->setDefaultDate(session.clock.today());
    to_->checkBox()->setText(QStringLiteral("по"));
    to_->setDate(values_.datDo);

    auto* valid = new QGroupBox(QStringLiteral("Действует"));
    auto* validForm = new QFormLayout(valid);
    addCaptionedRow(validForm, "с", from_);
    validForm->addRow(to_);
    nameInput(to_, QStringLiteral("по"));

    card_ = new QLineEdit(values_.numCard);
    limitTyping(card_, 30);

    auto* form = new QFormLayout;
    addCaptionedRow(form, "№ пропуска", num_);
    form->addRow(valid);
    addCaptionedRow(form, "№ магнитной карты (штрихкод)", card_);
    body()->addLayout(form);
    // When the command says the dialog may not be accepted, the same controls are shown for
    // viewing only.
    setViewOnly(!dialog.canAccept);
}

Result<int> TProp::save() {
    PassInput in = values_;
    in.num = num_->text();
    in.datOt = from_->date();
    in.datDo = to_->date();
    in.numCard = card_->text();
    return acceptPass(session(), in);
}
