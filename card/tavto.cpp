/*
 * Builds the car dialog from four length-limited text boxes bound to CarInput. It saves by laying
 * the boxes' texts over the dialog's original values and passing the result to acceptCar.
 */
#include "card/tavto.h"

#include <QFormLayout>
#include "ui/captioned.h"

TAvto::TAvto(Session& session, const CarDialog& dialog, QWidget* parent)
    : RecordDialog(session, QStringLiteral("Сведения об автомобиле"), parent),
      values_(dialog.values) {
    setObjectName(QStringLiteral("TAvto"));
    auto* form = new QFormLayout;
    addCaptionedRow(form, "Гос. №", bound_.text(&CarInput::gosNom, 15));
    addCaptionedRow(form, "Марка", bound_.text(&CarInput::marka, 30));
    addCaptionedRow(form, "Цвет", bound_.text(&CarInput::cvet, 20));
    addCaptionedRow(form, "Примечание", bound_.text(&CarInput::prim, 50));
    body()->addLayout(form);
    bound_.load(values_);
    // A dialog that may not accept opens view-only.
    setViewOnly(!dialog.canAccept);
}

Result<int> TAvto::save() {
    // Starting from values_ keeps the key and the pass, which no box holds.
    CarInput in = values_;
    bound_.store(in);
    return acceptCar(session(), in);
}
