#include "app/orderly_end.h"

#include <QApplication>
#include <QDialog>
#include <QProgressDialog>
#include <QWidget>

void endWithoutQuestions(QWidget* mainWindow) {
    // Hidden ones too: a run shows its progress only after a second, and checks for
    // cancel from the start.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* progress = qobject_cast<QProgressDialog*>(w))
            progress->cancel();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (dialog && dialog->isVisible() && dialog->isModal() &&
            !qobject_cast<QProgressDialog*>(dialog))
            dialog->reject();
    }
    if (mainWindow)
        mainWindow->close();
    // Not quit(): that asks every window to close first, and a progress dialog of work that
    // cannot stop refuses. exit() ends every event loop, and any dialog opened after it (a
    // run's last message) closes at once, unanswered.
    QCoreApplication::exit(0);
}
