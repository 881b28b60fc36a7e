#pragma once
#include <QString>

// Everything a window asks of the person at the screen: message boxes, confirmations and
// file choices. Widgets get the message-box implementation (QtPrompter); tests get a
// scripted one that records what was shown and answers from a queue.
class Prompter {
  public:
    enum class Buttons { YesNo, OkCancel };

    virtual ~Prompter() = default;

    virtual void information(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
    // A question titled "Внимание" with a warning icon; true only for Yes or OK.
    virtual bool confirm(const QString& text, Buttons buttons = Buttons::YesNo) = 0;
    // A question whose two buttons name the choices (the first is the default, Esc takes
    // the second); true for the first. Asked as a Yes/No question where not overridden.
    virtual bool choose(const QString& text, const QString& /*first*/, const QString& /*second*/) {
        return confirm(text, Buttons::YesNo);
    }
    // The same question with Yes and No where No is the default button, for a command that
    // cannot be undone: Enter alone never runs it. Prompters without buttons answer as
    // confirm() does.
    virtual bool confirmIrreversible(const QString& text) { return confirm(text, Buttons::YesNo); }
    // A document was saved at path and opened for the person: the main window says so in
    // its status bar, where the folder can be opened; no box to press away. Nothing is said
    // where not overridden (the document is on screen already).
    virtual void documentSaved(const QString& /*path*/) {}
    // A file to open, or an empty string when the choice was cancelled.
    virtual QString openFileName(const QString& title, const QString& filter,
                                 const QString& directory = {}) = 0;
};
