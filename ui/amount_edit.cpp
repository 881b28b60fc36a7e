/*
 * Keeps the amount as a number apart from its text: typing parses the text into value_, setValue
 * and focus changes render value_ back, grouped without the focus and plain with it.
 */
#include "ui/amount_edit.h"

#include "data/formatting.h"
#include "data/typed_values.h"
#include "ui/numeric_edit.h"

AmountEdit::AmountEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight);
    NumericEditFilter::install(this, NumericEditFilter::Kind::Decimal);
    connect(this, &QLineEdit::textEdited, this, &AmountEdit::onTextEdited);
    showValue();
}

void AmountEdit::setValue(double v) {
    value_ = v;
    showValue();
}

void AmountEdit::showValue() {
    // value_ is empty only after text that did not parse, so showValue never overwrites such text.
    if (!value_)
        return;  // text that is no number stays as typed, for the person to mend
    setText(hasFocus() ? decimalText(*value_) : groupedMoneyText(*value_));
}

void AmountEdit::onTextEdited(const QString& text) {
    QString plain = text;
    // Ordinary and thousands spaces are dropped first, so grouped text such as "1 234,50" typed or
    // pasted back still reads as a number.
    plain.remove(u' ').remove(kThousandsSpace);
    double v = 0;
    if (plain.trimmed().isEmpty())
        value_ = 0.0;
    else if (readDecimal(plain, v))
        value_ = v;
    else
        value_ = std::nullopt;
    emit valueEdited();
}

void AmountEdit::focusInEvent(QFocusEvent* event) {
    showValue();
    QLineEdit::focusInEvent(event);
}

void AmountEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    showValue();
}
