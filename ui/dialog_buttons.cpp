#include "ui/dialog_buttons.h"

#include <QAbstractSpinBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include "ui/select_on_focus.h"

namespace {

bool takesFocus(const QWidget* w, const QWidget* window) {
    return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window);
}

bool isReadOnlyBox(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<const QAbstractSpinBox*>(w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return e->isReadOnly();
    return false;
}

// A box, list or check box the person fills in; not a command button, a tab or a box that
// only shows. A widget that hands its focus to another (a tab widget to its tabs) is
// judged by that one, which comes in the chain itself.
bool isInput(const QWidget* w) {
    return !w->focusProxy() && !qobject_cast<const QPushButton*>(w) &&
           !qobject_cast<const QToolButton*>(w) && !qobject_cast<const QTabBar*>(w) &&
           !isReadOnlyBox(w);
}

// The dialog's controls in Tab order, from its first.
QList<QWidget*> focusChain(QWidget* window) {
    QList<QWidget*> chain;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        chain.append(w);
    return chain;
}

// Moves the button row behind everything else in the Tab order and focuses the first input
// on every show. The row is made before the controls of most windows, and Qt gives a freshly
// shown dialog's focus to its first control in that order: "Принять", where typed digits
// are lost.
class FirstInputFocus : public QObject {
  public:
    FirstInputFocus(QDialog* dialog, QWidget* row) : QObject(dialog), dialog_(dialog), row_(row) {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_ && event->type() == QEvent::Show)
            onShow();
        return false;
    }

  private:
    void onShow() {
        if (!ordered_) {
            putButtonsLast();
            ordered_ = true;
        }
        QWidget* focused = dialog_->focusWidget();
        const bool chosen = focused && focused != dialog_ && !row_->isAncestorOf(focused) &&
                            takesFocus(focused, dialog_) && isInput(focused);
        if (!chosen)
            focusFirstInput(dialog_);
    }

    // Only the buttons move: the controls keep the order their window gave them.
    void putButtonsLast() {
        QWidget* last = nullptr;
        QList<QWidget*> buttons;
        for (QWidget* w : focusChain(dialog_)) {
            if (!(w->focusPolicy() & Qt::TabFocus))
                continue;
            if (row_->isAncestorOf(w))
                buttons.append(w);
            else
                last = w;
        }
        for (QWidget* b : buttons) {
            if (last)
                QWidget::setTabOrder(last, b);
            last = b;
        }
    }

    QDialog* dialog_;
    QWidget* row_;
    bool ordered_ = false;
};

}  // namespace

void focusFirstInput(QWidget* window) {
    QWidget* first = nullptr;
    for (QWidget* w : focusChain(window)) {
        if (!takesFocus(w, window))
            continue;
        if (isInput(w)) {
            first = w;
            break;
        }
        if (!first && !qobject_cast<const QTabBar*>(w))
            first = w;
    }
    if (!first)
        return;
    first->setFocus(Qt::TabFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(first))
        selectOnFocus(e, true);
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(first))
        s->selectAll();
}

DialogButtons makeDialogButtons(QDialog* dialog, const QString& acceptText,
                                const QString& rejectText, std::function<void()> onAccept) {
    DialogButtons b;
    b.row = new QWidget(dialog);
    b.row->setObjectName(QStringLiteral("dialogButtons"));
    b.accept = new QPushButton(acceptText, b.row);
    b.accept->setObjectName(QStringLiteral("btnOk"));
    b.accept->setDefault(true);
    b.reject = new QPushButton(rejectText, b.row);
    b.reject->setObjectName(QStringLiteral("btnCancel"));

    auto* l = new QHBoxLayout(b.row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addStretch();
    l->addWidget(b.accept);
    l->addWidget(b.reject);

    if (onAccept)
        QObject::connect(b.accept, &QPushButton::clicked, dialog, std::move(onAccept));
    else
        QObject::connect(b.accept, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(b.reject, &QPushButton::clicked, dialog, &QDialog::reject);
    new FirstInputFocus(dialog, b.row);
    return b;
}

QPushButton* commandButton(const char* objectName, const char* icon, const char* text) {
    auto* b = new QPushButton(QIcon::fromTheme(QLatin1String(icon)), QString::fromUtf8(text));
    b->setObjectName(QLatin1String(objectName));
    b->setAutoDefault(false);
    return b;
}

CommandRow commandRow(QDialog* dialog, const QList<QWidget*>& commands,
                      const QList<QWidget*>& shown, const QString& hint) {
    CommandRow row;
    row.layout = new QHBoxLayout;
    for (QWidget* c : commands)
        row.layout->addWidget(c);
    row.layout->addSpacing(12);
    for (QWidget* w : shown)
        row.layout->addWidget(w);
    row.layout->addStretch(1);
    row.layout->addWidget(new QLabel(hint));
    row.layout->addSpacing(12);
    row.close = commandButton("btnCancel", "window-close", "Закрыть");
    QObject::connect(row.close, &QPushButton::clicked, dialog, &QDialog::reject);
    row.layout->addWidget(row.close);
    return row;
}
