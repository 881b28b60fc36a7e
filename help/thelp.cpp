/*
 * Builds a non-modal help window around a QTextBrowser that handles links itself. onAnchor
 * resolves each clicked link against the current page, shows local or schemeless targets in the
 * browser, and passes any other target to the desktop shell. The back and forward buttons follow
 * the browser history through updateButtons. The home button returns to the URL that openIndex
 * stored.
 */
#include "help/thelp.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/desktop_shell.h"
#include "help/guide_location.h"
#include "ui/icon_button.h"
#include "ui/screen_fit.h"

THelp::THelp(DesktopShell& shell, QWidget* parent) : QDialog(parent), shell_(shell) {
    setObjectName(QStringLiteral("THelp"));
    setWindowTitle(QString::fromUtf8(kGuideCaption));
    // A reference window beside the work, not a question that blocks it.
    setModal(false);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    browser_ = new QTextBrowser;
    browser_->setObjectName(QStringLiteral("browser"));
    // With its own link following turned off, the browser sends every click through anchorClicked,
    // which is how web links reach shell_.
    browser_->setOpenLinks(false);
    browser_->setAccessibleName(QString::fromUtf8(kGuideCaption));
    connect(browser_, &QTextBrowser::anchorClicked, this, &THelp::onAnchor);

    back_ = iconButton(QStringLiteral("btnBack"), QStringLiteral("go-previous"),
                       QStringLiteral("Назад"), 16);
    forward_ = iconButton(QStringLiteral("btnForward"), QStringLiteral("go-next"),
                          QStringLiteral("Вперёд"), 16);
    home_ = iconButton(QStringLiteral("btnHome"), QStringLiteral("go-home"),
                       QStringLiteral("Содержание"), 16);
    back_->setShortcut(QKeySequence::Back);
    forward_->setShortcut(QKeySequence::Forward);
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    // index_ stays empty until openIndex is called, so home only has a page to show after that.
    connect(home_, &QToolButton::clicked, this, [this] { browser_->setSource(index_); });
    connect(browser_, &QTextBrowser::historyChanged, this, &THelp::updateButtons);

    auto* bar = new QHBoxLayout;
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addWidget(home_);
    bar->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(browser_, 1);
    // The pictures of the main window are about 1200 wide; the text scrolls.
    fitToScreen(this, QSize(1240, 820));
    // The history is still empty here, so back and forward start disabled.
    updateButtons();
}

void THelp::openIndex(const QString& indexPath) {
    index_ = QUrl::fromLocalFile(indexPath);
    browser_->setSource(index_);
    // The history is cleared after loading, so back cannot go before the first page; the buttons
    // are then refreshed for that cleared history.
    browser_->clearHistory();
    updateButtons();
}

void THelp::onAnchor(const QUrl& url) {
    // For example, "pics/a.png" clicked on ".../Help/index.html" resolves to
    // ".../Help/pics/a.png".
    const QUrl target = browser_->source().resolved(url);
    // A target with no scheme is treated as a page of the guide, like a local file.
    if (target.isLocalFile() || target.scheme().isEmpty()) {
        browser_->setSource(target);
        return;
    }
    shell_.open(target.toString());
}

void THelp::updateButtons() {
    back_->setEnabled(browser_->isBackwardAvailable());
    forward_->setEnabled(browser_->isForwardAvailable());
}
