#pragma once
// Drives windows with key events only, as a person at the keyboard does: every key goes to
// the widget that has the keyboard focus. Steps run one after another from fresh timers,
// so a key that opens a modal dialog (and so does not return until it closes) leaves the
// next steps running inside the dialog's own event loop.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

class KeyScript : public QObject {
  public:
    // A step waits until ready() holds, then sends its keys. Each call that sends keys is
    // one action of the person; typing a whole number counts as one, as it does for an
    // office worker.
    KeyScript& when(QString what, std::function<bool()> ready);
    KeyScript& type(const QString& text);
    KeyScript& press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Something the program asks in between that the person answers with one key (the test's
    // prompter gives the answer): counted, nothing sent.
    KeyScript& answer(const QString& what);
    // Looks at the windows at this point (no key, not counted).
    KeyScript& check(std::function<void()> look);

    // Runs the steps; true once all ran. A step that is not ready within timeoutMs ends the
    // script: every open dialog is closed so the test can report where it stopped.
    bool run(int timeoutMs = 20000);

    int actions() const { return actions_; }
    QString stuckAt() const { return stuckAt_; }
    // The actions in order, one a line, as the guide writes them.
    QStringList log() const { return log_; }

    // Where a key pressed now goes: the focus of the window on top.
    static QWidget* focused();

  private:
    struct Step {
        QString what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void poll();
    void unwind();
    static QWidget* topWindow();
    static void activateTop();

    std::vector<Step> steps_;
    QString pendingWhat_;
    std::function<bool()> pendingReady_;
    size_t next_ = 0;
    int actions_ = 0;
    QStringList log_;
    QString stuckAt_;
    bool finished_ = false;
    int timeoutMs_ = 0;
    QElapsedTimer waited_;
};
