#include "tests/support/key_script.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace {

constexpr int kPollMs = 10;

QString keyName(int key, Qt::KeyboardModifiers modifiers) {
    return QKeySequence(int(modifiers) | key).toString(QKeySequence::NativeText);
}

}  // namespace

KeyScript& KeyScript::when(QString what, std::function<bool()> ready) {
    pendingWhat_ = std::move(what);
    pendingReady_ = std::move(ready);
    return *this;
}

KeyScript& KeyScript::type(const QString& text) {
    steps_.push_back({pendingWhat_, std::move(pendingReady_), [this, text] {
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
    steps_.push_back({pendingWhat_, std::move(pendingReady_), std::move(look)});
    pendingReady_ = {};
    return *this;
}

QWidget* KeyScript::focused() {
    if (QWidget* w = QApplication::focusWidget())
        return w;
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

bool KeyScript::run(int timeoutMs) {
    timeoutMs_ = timeoutMs;
    waited_.start();
    QTimer::singleShot(0, this, &KeyScript::poll);
    if (!QTest::qWaitFor([this] { return finished_; }, timeoutMs * 2 + 5000))
        stuckAt_ = QStringLiteral("the script did not finish");
    return stuckAt_.isEmpty();
}

void KeyScript::poll() {
    if (!stuckAt_.isEmpty())
        return unwind();
    if (next_ == steps_.size()) {
        // A dialog still open would hold the test inside its event loop.
        if (QApplication::activeModalWidget()) {
            stuckAt_ = QStringLiteral("the script ended with a dialog open");
            return unwind();
        }
        finished_ = true;
        return;
    }
    Step& step = steps_[next_];
    if (step.ready && !step.ready()) {
        if (waited_.elapsed() > timeoutMs_)
            stuckAt_ = step.what.isEmpty() ? QStringLiteral("step %1").arg(next_) : step.what;
        QTimer::singleShot(kPollMs, this, &KeyScript::poll);
        return;
    }
    ++next_;
    waited_.restart();
    // The next look is due before the keys go: they may open a dialog and wait inside it.
    QTimer::singleShot(kPollMs, this, &KeyScript::poll);
    step.act();
}

void KeyScript::unwind() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        QTimer::singleShot(kPollMs, this, &KeyScript::unwind);
        return;
    }
    finished_ = true;
}
