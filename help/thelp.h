#pragma once
#include <QDialog>
#include <QUrl>

class DesktopShell;
class QTextBrowser;
class QToolButton;

// "Руководство пользователя": the guide's pages in a browser of the program's own, with
// back, forward and the first page. Links between pages and pictures open inside it;
// a link to a web address goes to the desktop's browser.
class THelp : public QDialog {
    Q_OBJECT
  public:
    explicit THelp(DesktopShell& shell, QWidget* parent = nullptr);

    // Shows the page (a local HTML file) and remembers it as the first page.
    void openIndex(const QString& indexPath);
    QTextBrowser* browser() const { return browser_; }

  private:
    void onAnchor(const QUrl& url);
    void updateButtons();

    DesktopShell& shell_;
    QTextBrowser* browser_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    QToolButton* home_ = nullptr;
    QUrl index_;
};
