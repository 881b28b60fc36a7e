#include "meters/toplatpok.h"

#include <QFormLayout>
#include <QLineEdit>
#include "core/session.h"
#include "ui/amount_edit.h"
#include "ui/captioned.h"
#include "ui/card_page.h"
#include "ui/date_box.h"
#include "ui/plain_inputs.h"

TOplatPok::TOplatPok(Session& session, int code, const ResourcePaymentDialog& dialog,
                     QWidget* parent)
    : RecordDialog(session, resourcePaymentCaption(code), parent),
      code_(code),
      values_(dialog.values) {
    setObjectName(QStringLiteral("TOplatPok"));
    // The boxes in the order of the dues payment's, the amounts first: the dialog opens with
    // the sum selected, the money the person hands over.
    summa_ = new AmountEdit;
    summa_->setObjectName(QStringLiteral("edSumma"));
    summa_->setValue(values_.summa.value_or(0));
    units_ = new AmountEdit;
    units_->setObjectName(QStringLiteral("edUnits"));
    units_->setValue(values_.units.value_or(0));
    // Ten characters may be typed; the command tells plainly when the number is too long.
    numKv_ = lineBox(10, "edNumKv", values_.numKv);
    dat_ = dateBox("deDatPl", values_.datPl);
    prim_ = lineBox(100, "edPrim", values_.prim);
    prim_->setMinimumWidth(320);

    body()->addLayout(captionedForm({{QStringLiteral("Сумма"), summa_},
                                     {QStringLiteral("Кол-во ед."), units_},
                                     {QStringLiteral("№ квитанции"), numKv_},
                                     {QStringLiteral("Дата"), dat_},
                                     {QStringLiteral("Примечание"), prim_}}));

    // Only what the person types converts: a stored payment shows its own two amounts.
    connect(units_, &AmountEdit::valueEdited, this, &TOplatPok::unitsEdited);
    connect(summa_, &AmountEdit::valueEdited, this, &TOplatPok::sumEdited);
    // The card page it is opened from prints the payment's receipt order.
    if (auto* page = qobject_cast<CardPage*>(parent))
        offerAcceptAndPrint(page->paymentPrinter());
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
