/*
 * Looks up the first child of window that takes focus and whose accessible name equals the
 * outcome's field, then focuses it; an empty field or no match leaves the focus where it is.
 */
#include "ui/focus_input.h"

#include <QLineEdit>
#include <QTabWidget>
#include "core/outcome.h"

void focusRefusedInput(QWidget* window, const Outcome& outcome) {
    if (outcome.field.isEmpty())
        return;
    QWidget* input = nullptr;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus && w->accessibleName() == outcome.field) {
            input = w;
            break;
        }
    if (!input)
        return;
    // Every tab widget between the input and the window switches to the page holding it, so an
    // input on a hidden tab is shown before it takes the focus.
    for (QWidget* up = input->parentWidget(); up && up != window; up = up->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(up))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(input))
                    tabs->setCurrentIndex(i);
    input->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(input))
        edit->selectAll();
}
