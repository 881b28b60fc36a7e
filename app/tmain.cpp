#include "app/tmain.h"

#include "app/local_prefs.h"
#include "app/main_menu.h"
#include "app/prompter.h"
#include "app/tabout.h"
#include "app/tlogin.h"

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
      tdm_(tdm),
      prompter_(prompter),
      shell_(shell),
      clock_(clock),
      trueCurrentDir_(std::move(trueCurrentDir)),
      startup_(tdm, clock, trueCurrentDir_) {
    setObjectName(QStringLiteral("TMain"));
    setWindowTitle(QString::fromUtf8(kMainCaption));
    resize(1200, 800);

    buildMenu();

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("pageControl"));
    tabs_->addTab(makePage("tabRegister", "registerStatusBar"), QStringLiteral("ЖУРНАЛ ГСК"));
    tabs_->addTab(makePage("tabCash", "cashStatusBar"), QStringLiteral("ЖУРНАЛ КАССЫ"));
    registerStatus_ = tabs_->widget(registerTabIndex())->findChild<QStatusBar*>();
    cashStatus_ = tabs_->widget(cashTabIndex())->findChild<QStatusBar*>();
    setCentralWidget(tabs_);

    // Dialogs created once and reused for the whole run.
    login_ = new TLogin(tdm_, prompter_, this);
    about_ = new TAbout(shell_, this);

    addFeature(QStringLiteral("actExit"), [this] { close(); });
    addFeature(QStringLiteral("actAbout"), [this] { showAbout(); });
}

TMain::~TMain() {
    writeEdinisha(trueCurrentDir_, spot_ == 0 ? 1 : 0);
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

void TMain::refreshMenu() {
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        const QString& name = it.key();
        const bool allowed =
            menuItemOpenWithoutLogin(name) || (good_ && menuItemAllowed(prv_, name));
        it.value()->setEnabled(built_.contains(name) && allowed);
    }
}

void TMain::applyLogin(const LoginResult& login) {
    good_ = login.good;
    prv_ = login.prv;
    setWindowTitle(QString::fromUtf8(kMainCaption) + QStringLiteral(" (") + login.fio +
                   QLatin1Char(')'));
    refreshMenu();
    tabs_->setTabVisible(cashTabIndex(), cashTabVisible(prv_));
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
    spot_ = 0;
    const Startup::BeforeLogin before = startup_.beforeLogin();
    before.outcome.report(prompter_);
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

    const Startup::AfterLogin after = startup_.afterLogin();
    after.outcome.report(prompter_);
    if (after.next != Startup::Next::Proceed)
        return;
    showRegisterDebtColumns();
    reopenRegister();
    openCashJournal(after.journalPeriod);
    fillCashJournalFilters();
    fillRegisterFilters();
    refreshGarageCount();
    spot_ = after.spot;
    applyDisplayMode();

    startupFinished_ = true;
    emit startupDone();
}

void TMain::endProgram() {
    programEnded_ = true;
    // Closing the only window ends the event loop; the destructor still saves korvel.ini.
    QTimer::singleShot(0, this, &QWidget::close);
}

void TMain::showAbout() {
    about_->exec();
}

void TMain::showRegisterDebtColumns() {
    // The register tab shows its five debt columns by SETT's service flags (tdm_.sett()).
}

void TMain::reopenRegister() {
    // The register tab re-opens GAR here; the prices were re-opened by the start-up.
}

void TMain::openCashJournal(const JournalPeriod& period) {
    // The cash journal tab opens [period.d1(), period.d2()) and shows its total here.
    Q_UNUSED(period);
}

void TMain::fillCashJournalFilters() {
    // The cash journal's purpose filter: the four resources, then SPR_NV by name.
}

void TMain::fillRegisterFilters() {
    // The register's building-type and benefit filters from SPR_VS and SPR_L.
}

void TMain::refreshGarageCount() {
    // The register's garage count in its status bar.
}

void TMain::applyDisplayMode() {
    // The register applies spot_ as its "в единицах"/"в валюте" buttons do.
}
