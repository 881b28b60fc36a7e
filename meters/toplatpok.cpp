#include "meters/toplatpok.h"

#include <QFormLayout>
#include <QLineEdit>
#include "core/session.h"
#include "ui/amount_edit.h"
#include "ui/captioned.h"
#include "ui/date_box.h"
#include "ui/plain_inputs.h"

TOplatPok::TOplatPok(Session& session, int code, const ResourcePaymentDialog& dialog,
                     QWidget* parent)
    : RecordDialog(session, resourcePaymentCaption(code), parent),
      code_(code),
      values_(dialog.values) {
    setObjectName(QStringLiteral("TOplatPok"));
    dat_ = dateBox(nullptr, values_.datPl);
    // Ten characters may be typed; the command tells plainly when the number is too long.
    numKv_ = lineBox(10, nullptr, values_.numKv);
    units_ = new AmountEdit;
    units_->setValue(values_.units.value_or(0));
    summa_ = new AmountEdit;
    summa_->setValue(values_.summa.value_or(0));
    prim_ = lineBox(100, nullptr, values_.prim);
    prim_->setMinimumWidth(320);

    body()->addLayout(captionedForm({{QStringLiteral("Дата"), dat_},
                                     {QStringLiteral("№ квитанции"), numKv_},
                                     {QStringLiteral("Кол-во ед."), units_},
                                     {QStringLiteral("Сумма"), summa_},
                                     {QStringLiteral("Примечание"), prim_}}));

    // Only what the person types converts: a stored payment shows its own two amounts.
    connect(units_, &AmountEdit::valueEdited, this, &TOplatPok::unitsEdited);
    connect(summa_, &AmountEdit::valueEdited, this, &TOplatPok::sumEdited);
    setViewOnly(!dialog.canAccept);
}

void TOplatPok::unitsEdited() {
    if (const auto units = units_->value())
        if (const auto sum = sumForUnits(session(), code_, *units))
            summa_->setValue(*sum);
}

void TOplatPok::sumEdited() {
    if (const auto sum = summa_->value())
        if (const auto units = unitsForSum(session(), code_, *sum))
            units_->setValue(*units);
}

Result<int> TOplatPok::save() {
    ResourcePaymentInput in = values_;
    in.datPl = dat_->date();
    in.numKv = numKv_->text();
    in.units = units_->value();
    in.summa = summa_->value();
    in.prim = prim_->text();
    const std::optional<bool> cash = askCashPayment(session().prompter, in.numKv);
    if (!cash)
        return Result<int>::failed(Outcome::ok());  // cancelled: the dialog stays open
    in.cash = *cash;
    return acceptResourcePayment(session(), code_, in);
}
