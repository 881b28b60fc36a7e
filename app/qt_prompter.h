#pragma once
#include <functional>
#include "core/prompter.h"

class QWidget;

// Message boxes and file dialogs over the active window; a saved document is named where
// showSavedIn() says (the main window's status bar).
class QtPrompter : public Prompter {
  public:
    void showSavedIn(std::function<void(const QString& path)> line) {
        savedLine_ = std::move(line);
    }
    void documentSaved(const QString& path) override;
    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    bool confirm(const QString& text, Buttons buttons) override;
    bool choose(const QString& text, const QString& first, const QString& second) override;
    bool confirmIrreversible(const QString& text) override;
    QString openFileName(const QString& title, const QString& filter,
                         const QString& directory) override;

  private:
    std::function<void(const QString&)> savedLine_;
};
