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
#include "ui/host.h"

class Clock;
class DesktopShell;
class Prompter;
class QAction;
class QStatusBar;
class QTabWidget;
class SavedFileLine;
class TAbout;
class TDM;
class TLogin;

inline constexpr char kMainCaption[] = "KORVEL - Система управления ГСК";
inline constexpr char kUpgradeProgressLabel[] = "Обновление структуры базы данных...";

// The main window: menu, the register and cash journal tabs, and the session every window
// shares (program folder, rights, display mode, the garage being worked on). Subsystems
// install their tabs, menu items and start-up steps into it through the Host interface
// (install<Area>); the start-up runs once, when the window is first shown.
class TMain : public QMainWindow, public Host {
    Q_OBJECT
  public:
    // trueCurrentDir: the program's folder with a trailing separator.
    TMain(TDM& tdm, Prompter& prompter, DesktopShell& shell, const Clock& clock,
          QString trueCurrentDir, QWidget* parent = nullptr);
    ~TMain() override;

    Session& session() override { return session_; }
    QWidget* dialogParent() override { return this; }
    const ConnectionSettings& connection() const override { return startup_.connection(); }
    HostHub& hub() override { return hub_; }
    TDM& tdm() { return session_.tdm; }
    Prompter& prompter() { return session_.prompter; }
    const QString& trueCurrentDir() const { return session_.trueCurrentDir; }
    const Startup& startup() const { return startup_; }

    const Prv& prv() const { return session_.prv; }
    bool good() const { return session_.good; }
    int spot() const { return session_.spot; }
    int kodGar() const { return session_.kodGar; }

    QAction* menuAction(const QString& objectName) const override;
    void addFeature(const QString& actionName, std::function<void()> handler) override;
    bool featureBuilt(const QString& actionName) const { return built_.contains(actionName); }
    void onStartupStep(StartupStep step, std::function<void(const StartupFacts&)> handler) override;

    QTabWidget* tabs() const override { return tabs_; }
    int registerTabIndex() const { return 0; }
    int cashTabIndex() const override { return 1; }
    QWidget* cashPage() const override;
    TLogin* loginDialog() const { return login_; }
    RegisterFace* registerTab() const override { return register_; }
    void setRegisterTab(RegisterFace* tab) override;
    CashFace* cashTab() const override { return cash_; }
    void setCashTab(CashFace* tab) override { cash_ = tab; }

    // A document was saved and opened: its line in the status bar, with "Открыть папку".
    void showSavedFile(const QString& path);
    SavedFileLine* savedFileLine() const { return savedFile_; }

    // Step 11 of the start-up: caption, rights record, menu and cash tab.
    void applyLogin(const LoginResult& login);

    bool startupFinished() const { return startupFinished_; }
    bool programEnded() const { return programEnded_; }

  signals:
    void startupDone();
    // The start-up has attached the database (or failed to): the engine is loaded.
    void databaseOpened();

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
    std::map<StartupStep, std::vector<std::function<void(const StartupFacts&)>>> steps_;
    QTabWidget* tabs_ = nullptr;
    QStatusBar* cashStatus_ = nullptr;
    TLogin* login_ = nullptr;
    TAbout* about_ = nullptr;
    SavedFileLine* savedFile_ = nullptr;
    RegisterFace* register_ = nullptr;
    CashFace* cash_ = nullptr;
    HostHub hub_;

    bool startupQueued_ = false;
    bool startupFinished_ = false;
    bool programEnded_ = false;
};
