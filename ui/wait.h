#pragma once
#include <QElapsedTimer>
#include <QString>
#include <memory>
#include "data/progress.h"

class QProgressDialog;
class QWidget;

// The wait cursor over the whole program for as long as the object lives.
class WaitCursor {
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// About a second: shorter work shows only the wait cursor.
inline constexpr int kProgressDelayMs = 1000;

// Progress of long work in a modal progress dialog over the parent's window. The dialog
// appears only when the work lasts longer than delayMs; until then the window keeps
// repainting but takes no input, so nothing starts a second piece of work. Events are
// processed about twenty times a second, not for every step. Cancel is offered only when
// the work may stop between its items.
class DialogProgress : public Progress {
  public:
    enum class Cancel { No, Allowed };

    DialogProgress(QWidget* parent, const QString& label, Cancel cancel = Cancel::No,
                   int delayMs = kProgressDelayMs);
    ~DialogProgress() override;
    DialogProgress(const DialogProgress&) = delete;
    DialogProgress& operator=(const DialogProgress&) = delete;

    void setTotal(int total) override;
    void setDone(int done) override;
    bool cancelled() const override;

    QProgressDialog* dialog() const { return dialog_.get(); }

  private:
    void processEvents();

    std::unique_ptr<QProgressDialog> dialog_;
    bool cancellable_;
    int total_ = 0;
    int done_ = 0;
    QElapsedTimer sinceEvents_;
};
