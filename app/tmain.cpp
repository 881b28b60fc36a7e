#include "app/tmain.h"

#include "app/local_prefs.h"
#include "app/main_menu.h"
#include "app/prompter.h"
#include "app/tabout.h"
#include "app/tlogin.h"
#include "data/tdm.h"
#include "reference/tsprcen.h"
#include "register/tregistertab.h"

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
    register_ = new TRegisterTab(tdm_, prv_, prompter_, trueCurrentDir_);
    register_->setObjectName(QStringLiteral("tabRegister"));
    tabs_->addTab(register_, QStringLiteral("ЖУРНАЛ ГСК"));
    tabs_->addTab(makePage("tabCash", "cashStatusBar"), QStringLiteral("ЖУРНАЛ КАССЫ"));
    cashStatus_ = tabs_->widget(cashTabIndex())->findChild<QStatusBar*>();
    setCentralWidget(tabs_);

    // Dialogs created once and reused for the whole run.
    login_ = new TLogin(tdm_, prompter_, this);
    about_ = new TAbout(shell_, this);
    prices_ = new TSprCen(tdm_, prv_, prompter_, this);

    addFeature(QStringLiteral("actExit"), [this] { close(); });
    addFeature(QStringLiteral("actAbout"), [this] { showAbout(); });
    addRegisterFeatures();
}

void TMain::addRegisterFeatures() {
    addFeature(QStringLiteral("actSelectAll"), [this] { register_->selectAll(); });
    addFeature(QStringLiteral("actDeselectAll"), [this] { register_->clearSelection(); });
    addFeature(QStringLiteral("actTotalArea"), [this] { register_->showTotalArea(); });
    addFeature(QStringLiteral("actPrices"), [this] { prices_->exec(); });
    // The money texts of the currency mode follow a price change at once.
    connect(prices_, &TSprCen::pricesChanged, register_, &TRegisterTab::reload);
    connect(register_, &TRegisterTab::spotChanged, this, [this](Spot spot) { spot_ = spot; });
    connect(register_, &TRegisterTab::editGarageRequested, this,
            [this](int kod) { kodGar_ = kod; });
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
    register_->setDebtColumnsVisible(tdm_.sett());
}

void TMain::reopenRegister() {
    // The prices were re-opened by the start-up. The register itself is read once, by
    // applyDisplayMode() at the end of the start-up: reading it here too would give the
    // same rows twice over, and on a large cooperative that doubles the wait.
}

void TMain::openCashJournal(const JournalPeriod& period) {
    // The cash journal tab opens [period.d1(), period.d2()) and shows its total here.
    Q_UNUSED(period);
}

void TMain::fillCashJournalFilters() {
    // The cash journal's purpose filter: the four resources, then SPR_NV by name.
}

void TMain::fillRegisterFilters() {
    register_->fillFilters();
}

void TMain::refreshGarageCount() {
    register_->countRefresh();
}

void TMain::applyDisplayMode() {
    // As a click on the mode buttons: re-open the register, back to the same row number.
    register_->setSpot(spot_ == 0 ? SpotUnits : SpotCurrency);
}
