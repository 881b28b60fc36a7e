#pragma once
#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <functional>
#include <map>
#include <vector>
#include "app/login.h"
#include "app/startup.h"
#include "core/rights.h"
#include "core/session.h"

class Clock;
class DesktopShell;
class Prompter;
class QAction;
class QStatusBar;
class QTabWidget;
class TAbout;
class TRegisterTab;
class TDM;
class TLogin;

inline constexpr char kMainCaption[] = "KORVEL - Система управления ГСК";
inline constexpr char kUpgradeProgressLabel[] = "Обновление структуры базы данных...";

// The steps of the start-up after the login at which the tabs fill themselves, in the
// order they run.
enum class StartupStep {
    DebtColumns,      // the register's five debt columns by the service flags
    Register,         // the register itself
    CashJournal,      // the cash journal for the current month
    CashFilters,      // the journal's purpose list
    RegisterFilters,  // the register's drop-downs
    GarageCount,      // the register's status bar
    DisplayMode,      // the remembered debt display mode, which re-opens the register
};

// The main window: menu, the register and cash journal tabs, and the session every window
// shares (program folder, rights, display mode, the garage being worked on). Subsystems
// install their tabs, menu items and start-up steps into it (install<Area>); the start-up
// runs once, when the window is first shown.
class TMain : public QMainWindow {
    Q_OBJECT
  public:
    // trueCurrentDir: the program's folder with a trailing separator.
    TMain(TDM& tdm, Prompter& prompter, DesktopShell& shell, const Clock& clock,
          QString trueCurrentDir, QWidget* parent = nullptr);
    ~TMain() override;

    Session& session() { return session_; }
    TDM& tdm() { return session_.tdm; }
    Prompter& prompter() { return session_.prompter; }
    const QString& trueCurrentDir() const { return session_.trueCurrentDir; }
    const Startup& startup() const { return startup_; }

    const Prv& prv() const { return session_.prv; }
    bool good() const { return session_.good; }
    int spot() const { return session_.spot; }
    int kodGar() const { return session_.kodGar; }

    // Menu items by object name ("actExit", ...); nullptr for an unknown name.
    QAction* menuAction(const QString& objectName) const;
    // Marks a menu item's feature as built and runs handler when it is chosen. An item is
    // enabled only when its feature is built and the user's rights allow it.
    void addFeature(const QString& actionName, std::function<void()> handler);
    bool featureBuilt(const QString& actionName) const { return built_.contains(actionName); }
    // Runs handler at that step of every start-up that gets past the login; handlers of
    // one step run in the order they were added.
    void onStartupStep(StartupStep step, std::function<void(const Startup::AfterLogin&)> handler);

    QTabWidget* tabs() const { return tabs_; }
    int registerTabIndex() const { return 0; }
    int cashTabIndex() const { return 1; }
    TLogin* loginDialog() const { return login_; }
    // The register tab, which the bulk commands and the garage card work with.
    TRegisterTab* registerTab() const { return register_; }
    void setRegisterTab(TRegisterTab* tab);

    // Step 11 of the start-up: caption, rights record, menu and cash tab.
    void applyLogin(const LoginResult& login);

    bool startupFinished() const { return startupFinished_; }
    bool programEnded() const { return programEnded_; }

  signals:
    void startupDone();
    // A purpose may have joined SPR_NV (a charge or cash operation was saved): every list of
    // purposes refills itself.
    void purposesChanged();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void buildMenu();
    QWidget* makePage(const char* objectName, const char* statusBarName);
    void refreshMenu();
    void runStartup();
    Startup::BeforeLogin beforeLogin();
    void offerPasswordChange(const LoginResult& login);
    void runStartupSteps(const Startup::AfterLogin& after);
    void endProgram();
    void showAbout();

    Session session_;
    Startup startup_;

    QHash<QString, QAction*> actions_;
    QSet<QString> built_;
    std::map<StartupStep, std::vector<std::function<void(const Startup::AfterLogin&)>>> steps_;
    QTabWidget* tabs_ = nullptr;
    QStatusBar* cashStatus_ = nullptr;
    TLogin* login_ = nullptr;
    TAbout* about_ = nullptr;
    TRegisterTab* register_ = nullptr;

    bool startupQueued_ = false;
    bool startupFinished_ = false;
    bool programEnded_ = false;
};
