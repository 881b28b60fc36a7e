#pragma once
#include <QString>
#include <initializer_list>

class QFormLayout;
class QGroupBox;
class QWidget;

// Gives an input its caption as accessible name, and every focusable part inside it (the
// text of an editable drop-down, the check box of a date that may stay empty) the same,
// so a screen reader names the field wherever the focus lands.
void nameInput(QWidget* control, const QString& caption);

// A control inside a group box captioned with its name; the caption names the input.
QGroupBox* captioned(const QString& caption, QWidget* control, int minWidth = 0);

// A labelled row of a form; the label names the input and is its buddy (Alt + letter).
void addCaptionedRow(QFormLayout* form, const QString& caption, QWidget* control);

// A form of such rows, top to bottom.
struct CaptionedRow {
    QString caption;
    QWidget* control;
};
QFormLayout* captionedForm(std::initializer_list<CaptionedRow> rows);
