/*
 * Builds a list of steps through chained calls, then runs them from single-shot timers. Each poll
 * checks the current step, looks again every 10 ms until it is ready or the timeout passes, and
 * schedules the next poll before acting, so a step that opens a modal dialog still has polling
 * continue inside that dialog. A failure sets stuckAt_, after which unwind closes modal dialogs
 * one per poll before marking the run finished.
 */
#include "tests/support/key_script.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace {

// The interval between looks; timeouts are measured with waited_, not by counting polls.
constexpr int kPollMs = 10;

QString keyName(int key, Qt::KeyboardModifiers modifiers) {
    // Modifiers and key combine into one sequence whose native text becomes the log entry.
    return QKeySequence(int(modifiers) | key).toString(QKeySequence::NativeText);
}

}  // namespace

KeyScript& KeyScript::when(QString what, std::function<bool()> ready) {
    // The ready test is taken and cleared by the next step added, while the label stays for every
    // later step until when is called again.
    pendingWhat_ = std::move(what);
    pendingReady_ = std::move(ready);
    return *this;
}

KeyScript& KeyScript::type(const QString& text) {
    steps_.push_back({pendingWhat_, std::move(pendingReady_), [this, text] {
                          // Counted and logged before the keys go, so a key that opens a blocking
                          // dialog is already counted.
                          ++actions_;
                          log_ << QStringLiteral("«%1»").arg(text);
                          QTest::keyClicks(focused(), text);
                      }});
    pendingReady_ = {};
    return *this;
}

KeyScript& KeyScript::press(int key, Qt::KeyboardModifiers modifiers) {
    steps_.push_back({pendingWhat_, std::move(pendingReady_), [this, key, modifiers] {
                          ++actions_;
                          log_ << keyName(key, modifiers);
                          QTest::keyClick(focused(), Qt::Key(key), modifiers);
                      }});
    pendingReady_ = {};
    return *this;
}

KeyScript& KeyScript::answer(const QString& what) {
    steps_.push_back({pendingWhat_, std::move(pendingReady_), [this, what] {
                          ++actions_;
                          log_ << what;
                      }});
    pendingReady_ = {};
    return *this;
}

KeyScript& KeyScript::check(std::function<void()> look) {
    // A check neither counts nor logs: its act is the given function itself.
    steps_.push_back({pendingWhat_, std::move(pendingReady_), std::move(look)});
    pendingReady_ = {};
    return *this;
}

QWidget* KeyScript::topWindow() {
    // The modal dialog on top, else the window a desktop activates again once a dialog
    // closed.
    QWidget* top = QApplication::activeModalWidget();
    if (!top)
        top = QApplication::activeWindow();
    // When neither is visible, the last visible QMainWindow among the top-level widgets is taken.
    if (!top || !top->isVisible())
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits("QMainWindow"))
                top = w;
    return top;
}

void KeyScript::activateTop() {
    // The offscreen platform leaves the window manager's part to us.
    QWidget* top = topWindow();
    if (top && top->isVisible() && QApplication::activeWindow() != top)
        top->activateWindow();
}

QWidget* KeyScript::focused() {
    QWidget* top = topWindow();
    QWidget* w = QApplication::focusWidget();
    // A focus outside the top window gives way to that window's own focus widget, or to the window
    // itself when it has none.
    if (top && (!w || w->window() != top))
        w = top->focusWidget() ? top->focusWidget() : top;
    return w;
}

bool KeyScript::run(int timeoutMs) {
    timeoutMs_ = timeoutMs;
    waited_.start();
    QTimer::singleShot(0, this, &KeyScript::poll);
    // The outer wait allows twice the step timeout plus five seconds, 45000 ms for the default
    // 20000, so the polls' own timeout and unwinding normally end the run first.
    if (!QTest::qWaitFor([this] { return finished_; }, timeoutMs * 2 + 5000))
        stuckAt_ = QStringLiteral("the script did not finish");
    // True only when nothing set stuckAt_.
    return stuckAt_.isEmpty();
}

void KeyScript::poll() {
    // Once a failure is recorded, each poll unwinds instead of running steps.
    if (!stuckAt_.isEmpty())
        return unwind();
    if (next_ == steps_.size()) {
        // A dialog still open would hold the test inside its event loop; one on its way out
        // (a progress window) is waited for.
        if (QApplication::activeModalWidget()) {
            // Timed from the last step's action, with the same limit as a step.
            if (waited_.elapsed() > timeoutMs_) {
                stuckAt_ = QStringLiteral("the script ended with %1 open")
                               .arg(QLatin1String(
                                   QApplication::activeModalWidget()->metaObject()->className()));
                return unwind();
            }
            QTimer::singleShot(kPollMs, this, &KeyScript::poll);
            return;
        }
        finished_ = true;
        return;
    }
    activateTop();
    Step& step = steps_[next_];
    if (step.ready && !step.ready()) {
        // Past the timeout stuckAt_ names the step, or "step 3" by index when it has no label,
        // with the focused widget's class and name; the next poll then unwinds.
        if (waited_.elapsed() > timeoutMs_) {
            const QWidget* w = focused();
            stuckAt_ =
                QStringLiteral("%1 (the focus on %2 \"%3\")")
                    .arg(step.what.isEmpty() ? QStringLiteral("step %1").arg(next_) : step.what,
                         QLatin1String(w ? w->metaObject()->className() : "nothing"),
                         w ? w->objectName() : QString());
        }
        QTimer::singleShot(kPollMs, this, &KeyScript::poll);
        return;
    }
    // Moved on before acting, so a poll running inside a dialog opened by act sees the following
    // step.
    ++next_;
    // Each step's wait is timed from the moment the previous step acted.
    waited_.restart();
    // The next look is due before the keys go: they may open a dialog and wait inside it.
    QTimer::singleShot(kPollMs, this, &KeyScript::poll);
    step.act();
}

void KeyScript::unwind() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // Closing one dialog may uncover another beneath it, so the next look comes one interval
        // later.
        modal->close();
        QTimer::singleShot(kPollMs, this, &KeyScript::unwind);
        return;
    }
    // Ends the wait in run.
    finished_ = true;
}
