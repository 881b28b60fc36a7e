#pragma once
#include <QList>
#include <QString>
#include <functional>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

// A dialog's button row, right-aligned: the accept button ("Принять", "Сохранить") is the
// default one, so Enter presses it; the reject button ("Отмена", "Закрыть") and Esc reject
// the dialog. The accept button calls onAccept, or accepts the dialog when none is given (a
// command that may refuse keeps the dialog open by not accepting it).
//
// The row comes last in the Tab order whenever the dialog's own controls were made after
// it, and each time the dialog is shown the focus goes to its first input (see
// focusFirstInput) unless the window put it on one of its controls itself: typing starts
// in a box, never on a button.
struct DialogButtons {
    QWidget* row = nullptr;
    QPushButton* accept = nullptr;  // object name "btnOk"
    QPushButton* reject = nullptr;  // object name "btnCancel"
};
DialogButtons makeDialogButtons(QDialog* dialog, const QString& acceptText,
                                const QString& rejectText, std::function<void()> onAccept = {});

// A command of a window of records ("Экспорт", "Сохранить", "Печать"): icon and text, never
// the default button, so Enter stays with the window's own default.
QPushButton* commandButton(const char* objectName, const char* icon, const char* text);

// The bottom row of a window of records: its commands on the left, then what it shows of the
// records (a count, the time they were read), the hint on the right and "Закрыть" last, which
// rejects the window.
struct CommandRow {
    QHBoxLayout* layout = nullptr;
    QPushButton* close = nullptr;  // object name "btnCancel"
};
CommandRow commandRow(QDialog* dialog, const QList<QWidget*>& commands,
                      const QList<QWidget*>& shown, const QString& hint);

// Puts the focus on the first input of window in the Tab order: shown, enabled, not a
// command button, a tab or a read-only box; a box's text is selected so that what is typed
// replaces it. Where there is none, the first control that takes the focus at all. Nothing
// happens when the window has no such control.
void focusFirstInput(QWidget* window);
