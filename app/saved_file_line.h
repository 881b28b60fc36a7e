#pragma once
#include <QWidget>

class DesktopShell;
class Prompter;
class QLabel;

inline constexpr char kSavedFileText[] = "Сохранён файл: %1";
inline constexpr char kOpenFolderText[] = "Открыть папку";
inline constexpr char kFolderNotOpenedMessage[] = "Папку открыть не удалось:\n%1";

// The main window's status-bar line about the last document saved: its file name (the
// whole path as the hint) and "Открыть папку", which opens the folder it lies in. Replaces
// the box that had to be pressed away after every document.
class SavedFileLine : public QWidget {
    Q_OBJECT
  public:
    SavedFileLine(DesktopShell& shell, Prompter& prompter, QWidget* parent = nullptr);

    void setFile(const QString& path);
    QString path() const { return path_; }
    void openFolder();

  private:
    DesktopShell& shell_;
    Prompter& prompter_;
    QString path_;
    QLabel* name_ = nullptr;
};
