#include "app/orderly_end.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QProgressDialog>
#include <QWidget>

namespace {

// A list's cell being edited writes itself when its editor loses the focus, as the windows
// going away would make it: its delegates are silenced, so nothing typed there is saved.
void dropEditing(QAbstractItemView& view) {
    if (QAbstractItemDelegate* d = view.itemDelegate())
        d->blockSignals(true);
    const int columns = view.model() ? view.model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c)
        if (QAbstractItemDelegate* d = view.itemDelegateForColumn(c))
            d->blockSignals(true);
}

}  // namespace

void endWithoutQuestions() {
    for (QWidget* w : QApplication::allWidgets()) {
        // Hidden ones too: a run shows its progress only after a second, and checks for
        // cancel from the start.
        if (auto* progress = qobject_cast<QProgressDialog*>(w))
            progress->cancel();
        else if (auto* view = qobject_cast<QAbstractItemView*>(w))
            dropEditing(*view);
    }
    // exit() ends every event loop at once: each open dialog's exec() returns Rejected, and
    // one opened after it (a run's last message) closes at once, unanswered. Neither the
    // dialogs nor the main window are closed: closing runs a window's own close, and some
    // write what is being typed as they close. quit() would close every window first, and
    // a progress dialog of work that cannot stop refuses.
    QCoreApplication::exit(0);
}
