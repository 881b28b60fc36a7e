/*
 * Filters the key presses of a number edit. passesAlways lets control keys, the standard shortcuts
 * and keys without text through, and any single digit passes. For the decimal kind the locale's
 * separator passes too, and the keypad's dot or comma is rewritten into that separator. install
 * makes the edit the filter's parent, and numberBox joins the filter with limitTyping into a ready
 * decimal box.
 */
#include "ui/numeric_edit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include "ui/typed_length.h"

namespace {

// True for keys that must reach the edit unfiltered; arrows and other keys without text come out
// true through the last check.
bool passesAlways(const QKeyEvent* key) {
    switch (key->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        default:
            break;
    }
    // Shortcuts are checked before the typed text, so a shortcut is never swallowed by the digit
    // rule below.
    for (QKeySequence::StandardKey k :
         {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::SelectAll,
          QKeySequence::Undo, QKeySequence::Redo}) {
        if (key->matches(k))
            return true;
    }
    return key->text().isEmpty();
}

bool isDigit(const QString& text) {
    // Only one character in the range '0' to '9' counts, so a key event carrying several
    // characters, or any other digit form, is refused.
    return text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9';
}

}  // namespace

void NumericEditFilter::install(QLineEdit* edit, Kind kind) {
    // The edit is the parent, so the filter is deleted with it.
    edit->installEventFilter(new NumericEditFilter(kind, edit));
}

QLineEdit* numberBox(int maxLength, const char* objectName) {
    auto* box = new QLineEdit;
    if (objectName)
        box->setObjectName(QLatin1String(objectName));
    limitTyping(box, maxLength);
    NumericEditFilter::install(box);
    return box;
}

bool NumericEditFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (passesAlways(key))
        return false;
    const QString text = key->text();
    // Read on each key press from the default locale.
    const QString separator = QLocale().decimalPoint();
    if (isDigit(text))
        return false;
    // Whole numbers stop here: anything but a digit is swallowed, the separator included.
    if (kind_ == Kind::Whole)
        return true;
    if (text == separator)
        return false;
    // A keypad '.' or ',' is swallowed and the locale's separator is inserted instead, so under a
    // locale whose separator is ',' the keypad key types ','; returning true keeps the original
    // character out.
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && (key->modifiers() & Qt::KeypadModifier) &&
        (text == QLatin1String(".") || text == QLatin1String(",")))
        edit->insert(separator);
    return true;
}
