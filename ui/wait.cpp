#include "ui/wait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QProgressDialog>

namespace {

// Between two rounds of event processing: often enough to repaint and to notice Cancel,
// rarely enough to cost nothing next to the work.
constexpr int kEventIntervalMs = 50;

// A progress dialog that neither Esc nor the window's close button can dismiss unless the
// work may be cancelled.
class ProgressBox : public QProgressDialog {
  public:
    ProgressBox(QWidget* parent, bool cancellable)
        : QProgressDialog(parent), cancellable_(cancellable) {}

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!cancellable_ && event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QProgressDialog::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (!cancellable_) {
            event->ignore();
            return;
        }
        QProgressDialog::closeEvent(event);
    }

  private:
    bool cancellable_;
};

}  // namespace

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

DialogProgress::DialogProgress(QWidget* parent, const QString& label, Cancel cancel, int delayMs)
    : cancellable_(cancel == Cancel::Allowed) {
    dialog_ = std::make_unique<ProgressBox>(parent, cancellable_);
    dialog_->setObjectName(QStringLiteral("progressDialog"));
    dialog_->setWindowTitle(QApplication::applicationName());
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setLabelText(label);
    if (cancellable_)
        dialog_->setCancelButtonText(QStringLiteral("Отмена"));
    else
        dialog_->setCancelButton(nullptr);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(delayMs);
    dialog_->setRange(0, 0);  // busy until the total is known
    dialog_->setValue(0);     // starts the dialog's own clock
}

DialogProgress::~DialogProgress() = default;

void DialogProgress::setTotal(int total) {
    total_ = qMax(0, total);
    dialog_->setRange(0, total_);
    processEvents();
}

void DialogProgress::setDone(int done) {
    done_ = done;
    if (sinceEvents_.isValid() && sinceEvents_.elapsed() < kEventIntervalMs)
        return;
    processEvents();
}

void DialogProgress::processEvents() {
    sinceEvents_.start();
    // The dialog shows itself once its delay has passed (or the work promises to outlast
    // it); an unknown total leaves that to its timer.
    if (total_ > 0)
        dialog_->setValue(qBound(0, done_, total_));
    QCoreApplication::processEvents(dialog_->isVisible() ? QEventLoop::AllEvents
                                                         : QEventLoop::ExcludeUserInputEvents);
}

bool DialogProgress::cancelled() const {
    return cancellable_ && dialog_->wasCanceled();
}
