#pragma once
#include <QString>
#include <functional>

class QDialog;
class QPushButton;
class QWidget;

// A dialog's button row, right-aligned: the accept button ("Принять", "Сохранить") is the
// default one, so Enter presses it; the reject button ("Отмена", "Закрыть") and Esc reject
// the dialog. The accept button calls onAccept, or accepts the dialog when none is given (a
// command that may refuse keeps the dialog open by not accepting it).
struct DialogButtons {
    QWidget* row = nullptr;
    QPushButton* accept = nullptr;  // object name "btnOk"
    QPushButton* reject = nullptr;  // object name "btnCancel"
};
DialogButtons makeDialogButtons(QDialog* dialog, const QString& acceptText,
                                const QString& rejectText, std::function<void()> onAccept = {});
