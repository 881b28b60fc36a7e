#include "app/tmain.h"

#include "app/install.h"
#include "app/main_menu.h"
#include "app/saved_file_line.h"
#include "app/tabout.h"
#include "app/tlogin.h"
#include "app/tpassword.h"
#include "core/prompter.h"
#include "data/config/local_prefs.h"
#include "data/tdm.h"
#include "ui/register_face.h"
#include "ui/wait.h"

#include <QAction>
#include <QIcon>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

TMain::TMain(TDM& tdm, Prompter& prompter, DesktopShell& shell, const Clock& clock,
             QString trueCurrentDir, QWidget* parent)
    : QMainWindow(parent),
      session_(tdm, prompter, shell, clock, std::move(trueCurrentDir)),
      startup_(tdm, clock, session_.trueCurrentDir) {
    setObjectName(QStringLiteral("TMain"));
    setWindowTitle(QString::fromUtf8(kMainCaption));
    resize(1200, 800);

    buildMenu();

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("pageControl"));
    tabs_->addTab(makePage("tabCash", "cashStatusBar"), QStringLiteral("ЖУРНАЛ КАССЫ"));
    cashStatus_ = tabs_->widget(0)->findChild<QStatusBar*>();
    setCentralWidget(tabs_);

    // Dialogs created once and reused for the whole run.
    login_ = new TLogin(tdm, prompter, this);
    about_ = new TAbout(shell, this);

    addFeature(QStringLiteral("actExit"), [this] { close(); });
    addFeature(QStringLiteral("actAbout"), [this] { showAbout(); });
    installSubsystems(*this);
}

TMain::~TMain() {
    // A start-up that ended early (no Connection, refused database, cancelled login) never
    // applied the remembered mode, so it has nothing new to remember.
    if (startupFinished_)
        writeEdinisha(session_.trueCurrentDir, session_.spot == SpotUnits ? 1 : 0);
    // Tabs and dialogs work with the session until their last moment (the register saves
    // its layout as it goes): they go before the session does.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void TMain::showSavedFile(const QString& path) {
    if (!savedFile_) {
        savedFile_ = new SavedFileLine(session_.shell, session_.prompter);
        statusBar()->setObjectName(QStringLiteral("mainStatusBar"));
        statusBar()->setSizeGripEnabled(false);
        statusBar()->addWidget(savedFile_, 1);
    }
    savedFile_->setFile(path);
}

QWidget* TMain::cashPage() const {
    return findChild<QWidget*>(QStringLiteral("tabCash"));
}

void TMain::setRegisterTab(RegisterFace* tab) {
    register_ = tab;
    tab->setObjectName(QStringLiteral("tabRegister"));
    tabs_->insertTab(registerTabIndex(), tab, QStringLiteral("ЖУРНАЛ ГСК"));
    tabs_->setCurrentIndex(registerTabIndex());
}

void TMain::buildMenu() {
    for (const MenuDef& def : mainMenu()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(def.title));
        menu->setObjectName(QLatin1String(def.objectName));
        for (const MenuItemDef& item : def.items) {
            if (item.isSeparator()) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromUtf8(item.text));
            action->setObjectName(QLatin1String(item.objectName));
            if (item.icon)
                action->setIcon(QIcon::fromTheme(QLatin1String(item.icon)));
            actions_.insert(action->objectName(), action);
        }
    }
    refreshMenu();
}

QWidget* TMain::makePage(const char* objectName, const char* statusBarName) {
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(objectName));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    auto* status = new QStatusBar;
    status->setObjectName(QLatin1String(statusBarName));
    status->setSizeGripEnabled(false);
    layout->addWidget(status);
    return page;
}

QAction* TMain::menuAction(const QString& objectName) const {
    return actions_.value(objectName, nullptr);
}

void TMain::addFeature(const QString& actionName, std::function<void()> handler) {
    QAction* action = menuAction(actionName);
    if (!action)
        return;
    built_.insert(actionName);
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    refreshMenu();
}

void TMain::onStartupStep(StartupStep step, std::function<void(const StartupFacts&)> handler) {
    steps_[step].push_back(std::move(handler));
}

void TMain::refreshMenu() {
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        const QString& name = it.key();
        const bool allowed = menuItemOpenWithoutLogin(name) ||
                             (session_.good && menuItemAllowed(session_.prv, name));
        it.value()->setEnabled(built_.contains(name) && allowed);
    }
}

void TMain::applyLogin(const LoginResult& login) {
    session_.good = login.good;
    session_.prv = login.prv;
    session_.userKod = login.userKod;
    session_.userFio = login.fio;
    setWindowTitle(QString::fromUtf8(kMainCaption) + QStringLiteral(" (") + login.fio +
                   QLatin1Char(')'));
    refreshMenu();
    tabs_->setTabVisible(cashTabIndex(), cashTabVisible(session_.prv));
}

void TMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (startupQueued_)
        return;
    startupQueued_ = true;
    // Queued, so the window is on screen before the first message or the login dialog.
    QMetaObject::invokeMethod(this, &TMain::runStartup, Qt::QueuedConnection);
}

void TMain::runStartup() {
    session_.spot = SpotUnits;
    const Startup::BeforeLogin before = beforeLogin();
    before.passwordFileWarning.report(session_.prompter);
    before.outcome.report(session_.prompter);
    if (before.next == Startup::Next::EndProgram) {
        endProgram();
        return;
    }
    if (before.next == Startup::Next::Stop)
        return;

    login_->prefill(before.offerDefaultAdmin);
    login_->exec();
    if (!login_->good()) {
        endProgram();
        return;
    }
    applyLogin(login_->loginResult());
    offerPasswordChange(login_->loginResult());

    const Startup::AfterLogin after = startup_.afterLogin();
    after.outcome.report(session_.prompter);
    if (after.next != Startup::Next::Proceed)
        return;
    runStartupSteps(after);

    startupFinished_ = true;
    emit startupDone();
}

// Everyone who has seen the program knows the built-in password: its owner is asked once
// per start whether to change it.
void TMain::offerPasswordChange(const LoginResult& login) {
    if (!login.builtInPassword ||
        !session_.prompter.choose(QString::fromUtf8(kChangeBuiltInPasswordQuestion),
                                  QString::fromUtf8(kChangePasswordChoice),
                                  QString::fromUtf8(kLaterChoice)))
        return;
    TPassword dialog(session_.tdm, session_.prompter, login.userKod, this);
    dialog.exec();
}

Startup::BeforeLogin TMain::beforeLogin() {
    // Only a file of an earlier installation takes long enough for the dialog to appear.
    DialogProgress upgrade(this, QString::fromUtf8(kUpgradeProgressLabel));
    const Startup::BeforeLogin before = startup_.beforeLogin(&upgrade);
    emit databaseOpened();
    return before;
}

void TMain::runStartupSteps(const Startup::AfterLogin& after) {
    // The register is read once, at the display-mode step and in the remembered mode
    // (reading it at its own step too would only double the wait on a large cooperative).
    session_.spot = after.spot;
    const StartupFacts facts{after.journalPeriod};
    for (const auto& [step, handlers] : steps_)
        for (const auto& handler : handlers)
            handler(facts);
}

void TMain::endProgram() {
    programEnded_ = true;
    // Closing the only window ends the event loop.
    QTimer::singleShot(0, this, &QWidget::close);
}

void TMain::showAbout() {
    about_->exec();
}
