/*
 * Checks the user guide window opened from the main window's actGuide menu action, using a small
 * two-page guide that Fixture writes into the program folder. Triggering the action opens one
 * THelp window on Help/index.html and brings the same window back when triggered again. Its back,
 * forward and home buttons walk the browser's history, and a web link goes to the shell stub while
 * the page stays. Without a guide no window opens and a single warning is shown instead.
 */
#include "app/tmain.h"
#include "data/tdm.h"
#include "help/guide_location.h"
#include "help/thelp.h"
#include "tests/support/file_bytes.h"
#include "tests/support/main_window_seams.h"
#include "tests/support/scripted_seams.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

namespace {

// Extends MainWindowSeams with a guide written under dir(); missingGuideGivesTheMessage simply
// does not call writeGuide.
struct Fixture : MainWindowSeams {
    // A guide of two pages and a picture in the program folder.
    void writeGuide() {
        // Creates Help and its img subfolder in one call so the picture can be saved there.
        QDir(dir()).mkpath(QStringLiteral("Help/img"));
        // The first page links to the second page, to a web address and to the picture, covering
        // each kind of target the window handles.
        write("Help/index.html",
              "<html><head><title>Руководство</title></head><body><h1>Первая страница</h1>"
              "<p><a href=\"second.html\">Дальше</a> <a href=\"https://example.org/\">сайт</a>"
              "</p><img src=\"img/pic.png\"/></body></html>");
        write("Help/second.html", "<html><body><h1>Вторая страница</h1></body></html>");
        // A small filled image is enough for loadResource to find a real picture.
        QImage pic(8, 8, QImage::Format_RGB32);
        pic.fill(Qt::red);
        QVERIFY(pic.save(dir() + QStringLiteral("Help/img/pic.png")));
    }

    void write(const char* name, const char* html) { writeFile(dir() + QLatin1String(name), html); }
};

// The browser's plain text is what the page checks below search.
QString pageText(const THelp* help) {
    return help->browser()->toPlainText();
}

}  // namespace

class TstHelpWindow : public QObject {
    Q_OBJECT
  private slots:
    void menuCommandShowsTheFirstPage();
    void linksBackForwardAndHome();
    void missingGuideGivesTheMessage();
};

void TstHelpWindow::menuCommandShowsTheFirstPage() {
    Fixture f;
    f.writeGuide();
    TMain w(f.tdm, f.prompter, f.shell, f.clock, f.dir());
    // The action is looked up by object name.
    QAction* guide = w.menuAction(QStringLiteral("actGuide"));
    QVERIFY(guide);
    QCOMPARE(guide->text(), QStringLiteral("Руководство пользователя"));
    // F1 opens the guide.
    QCOMPARE(guide->shortcut(), QKeySequence(Qt::Key_F1));
    // Before anyone has logged in, as "О программе".
    QVERIFY(guide->isEnabled());

    guide->trigger();
    auto* help = w.findChild<THelp*>();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QStringLiteral("Руководство пользователя"));
    // Within the free part of the screen, whatever its size.
    QVERIFY(help->screen()->availableGeometry().contains(help->frameGeometry()));
    QCOMPARE(help->browser()->source().toLocalFile(),
             QFileInfo(f.dir() + QStringLiteral("Help/index.html")).absoluteFilePath());
    QVERIFY(pageText(help).contains(QStringLiteral("Первая страница")));
    // The picture is found beside the page.
    const QVariant pic = help->browser()->loadResource(QTextDocument::ImageResource,
                                                       QUrl(QStringLiteral("img/pic.png")));
    QVERIFY(!pic.isNull());
    // No prompt appeared while the guide opened.
    QVERIFY(f.prompter.shown().isEmpty());

    // Chosen again, the same window comes forward.
    guide->trigger();
    // A second trigger leaves one THelp child.
    QCOMPARE(w.findChildren<THelp*>().size(), 1);
}

void TstHelpWindow::linksBackForwardAndHome() {
    Fixture f;
    f.writeGuide();
    TMain w(f.tdm, f.prompter, f.shell, f.clock, f.dir());
    w.menuAction(QStringLiteral("actGuide"))->trigger();
    auto* help = w.findChild<THelp*>();
    QVERIFY(help);
    // The navigation buttons are found by object name.
    auto* back = help->findChild<QToolButton*>(QStringLiteral("btnBack"));
    auto* forward = help->findChild<QToolButton*>(QStringLiteral("btnForward"));
    auto* home = help->findChild<QToolButton*>(QStringLiteral("btnHome"));
    QVERIFY(back && forward && home);
    // On the first page there is no history yet to go back to.
    QVERIFY(!back->isEnabled());

    // Emitting anchorClicked acts as a click on the link.
    emit help->browser()->anchorClicked(QUrl(QStringLiteral("second.html")));
    QVERIFY(pageText(help).contains(QStringLiteral("Вторая страница")));
    QVERIFY(back->isEnabled());
    back->click();
    QVERIFY(pageText(help).contains(QStringLiteral("Первая страница")));
    QVERIFY(forward->isEnabled());
    forward->click();
    QVERIFY(pageText(help).contains(QStringLiteral("Вторая страница")));
    home->click();
    QVERIFY(pageText(help).contains(QStringLiteral("Первая страница")));

    // A web address goes to the desktop's browser; the page stays.
    emit help->browser()->anchorClicked(QUrl(QStringLiteral("https://example.org/")));
    QCOMPARE(f.shell.opened, QStringList{QStringLiteral("https://example.org/")});
    QVERIFY(pageText(help).contains(QStringLiteral("Первая страница")));
}

void TstHelpWindow::missingGuideGivesTheMessage() {
    Fixture f;
    TMain w(f.tdm, f.prompter, f.shell, f.clock, f.dir());
    w.menuAction(QStringLiteral("actGuide"))->trigger();
    // With no guide, no window is created; the single warning starts with kGuideMissing and names
    // the index.html it looked for.
    QVERIFY(!w.findChild<THelp*>());
    QCOMPARE(f.prompter.shown().size(), 1);
    QCOMPARE(f.prompter.shown().first().kind, ScriptedPrompter::Kind::Warning);
    QVERIFY(f.prompter.lastText().startsWith(QString::fromUtf8(kGuideMissing)));
    QVERIFY(f.prompter.lastText().contains(QStringLiteral("index.html")));

    // A Help folder without its first page is no guide either.
    QVERIFY(QDir(f.dir()).mkpath(QStringLiteral("Help")));
    // locateGuide is asked directly, since only the empty Help folder changed.
    QVERIFY(!locateGuide(f.dir()).ok());
}

QTEST_MAIN(TstHelpWindow)
#include "tst_help_window.moc"
