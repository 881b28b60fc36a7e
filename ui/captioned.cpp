/*
 * Ties a caption to a control both visually and for accessibility; every helper ends in nameInput.
 */
#include "ui/captioned.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

void nameInput(QWidget* control, const QString& caption) {
    control->setAccessibleName(caption);
    // Only focusable children with no name of their own are named, so names given before are kept.
    for (QWidget* part : control->findChildren<QWidget*>())
        if (part->focusPolicy() != Qt::NoFocus && part->accessibleName().isEmpty())
            part->setAccessibleName(caption);
}

QGroupBox* captioned(const QString& caption, QWidget* control, int minWidth) {
    auto* box = new QGroupBox(caption);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(4, 2, 4, 4);
    l->addWidget(control);
    if (minWidth > 0)
        control->setMinimumWidth(minWidth);
    nameInput(control, caption);
    return box;
}

void addCaptionedRow(QFormLayout* form, const QString& caption, QWidget* control) {
    auto* label = new QLabel(caption);
    // The buddy moves the focus to the control when the label's shortcut is pressed.
    label->setBuddy(control);
    form->addRow(label, control);
    nameInput(control, caption);
}

QFormLayout* captionedForm(std::initializer_list<CaptionedRow> rows) {
    auto* form = new QFormLayout;
    for (const CaptionedRow& row : rows)
        addCaptionedRow(form, row.caption, row.control);
    return form;
}
