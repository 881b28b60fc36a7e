#include "ui/select_on_focus.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

class SelectOnFocus : public QObject {
  public:
    SelectOnFocus(QLineEdit* edit, bool once) : QObject(edit), edit_(edit), once_(once) {
        edit->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != edit_ || event->type() != QEvent::FocusIn)
            return false;
        // After the event: a mouse press would put the cursor back where it clicked, and a
        // box may show its text anew when it takes the focus.
        QTimer::singleShot(0, edit_, [e = edit_] {
            if (e->hasFocus())
                e->selectAll();
        });
        if (once_)
            deleteLater();
        return false;
    }

  private:
    QLineEdit* edit_;
    bool once_;
};

}  // namespace

void selectOnFocus(QLineEdit* edit, bool once) {
    if (once && edit->hasFocus()) {
        edit->selectAll();
        return;
    }
    new SelectOnFocus(edit, once);
}
