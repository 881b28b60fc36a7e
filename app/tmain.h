#pragma once
#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <functional>
#include "app/login.h"
#include "app/rights.h"
#include "app/startup.h"

class Clock;
class DesktopShell;
class Prompter;
class QAction;
class QStatusBar;
class QTabWidget;
class TAbout;
class TRegisterTab;
class TSprCen;
class TDM;
class TLogin;

inline constexpr char kMainCaption[] = "KORVEL - Система управления ГСК";

// The main window: menu, the register and cash journal tabs, and the values many windows
// share (program folder, rights, display mode, the garage being worked on). The start-up
// runs once, when the window is first shown.
class TMain : public QMainWindow {
    Q_OBJECT
  public:
    // trueCurrentDir: the program's folder with a trailing separator.
    TMain(TDM& tdm, Prompter& prompter, DesktopShell& shell, const Clock& clock,
          QString trueCurrentDir, QWidget* parent = nullptr);
    ~TMain() override;

    TDM& tdm() { return tdm_; }
    Prompter& prompter() { return prompter_; }
    DesktopShell& desktopShell() { return shell_; }
    const Clock& clock() const { return clock_; }
    const QString& trueCurrentDir() const { return trueCurrentDir_; }
    const Startup& startup() const { return startup_; }

    const Prv& prv() const { return prv_; }
    bool good() const { return good_; }
    int spot() const { return spot_; }
    void setSpot(int spot) { spot_ = spot; }
    int kodGar() const { return kodGar_; }
    void setKodGar(int kod) { kodGar_ = kod; }

    // Menu items by object name ("actExit", ...); nullptr for an unknown name.
    QAction* menuAction(const QString& objectName) const;
    // Marks a menu item's feature as built and runs handler when it is chosen. An item is
    // enabled only when its feature is built and the user's rights allow it.
    void addFeature(const QString& actionName, std::function<void()> handler);
    bool featureBuilt(const QString& actionName) const { return built_.contains(actionName); }

    QTabWidget* tabs() const { return tabs_; }
    int registerTabIndex() const { return 0; }
    int cashTabIndex() const { return 1; }
    TLogin* loginDialog() const { return login_; }
    TRegisterTab* registerTab() const { return register_; }
    TSprCen* pricesDialog() const { return prices_; }

    // Step 11 of the start-up: caption, rights record, menu and cash tab.
    void applyLogin(const LoginResult& login);

    bool startupFinished() const { return startupFinished_; }
    bool programEnded() const { return programEnded_; }

  signals:
    void startupDone();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void buildMenu();
    QWidget* makePage(const char* objectName, const char* statusBarName);
    void addRegisterFeatures();
    void refreshMenu();
    void runStartup();
    void endProgram();
    void showAbout();

    // Hook points of the start-up for the tabs; each does nothing until its tab exists.
    void showRegisterDebtColumns();                     // step 12
    void reopenRegister();                              // step 13
    void openCashJournal(const JournalPeriod& period);  // step 14
    void fillCashJournalFilters();                      // step 15
    void fillRegisterFilters();                         // step 16
    void refreshGarageCount();                          // step 17
    void applyDisplayMode();                            // step 18

    TDM& tdm_;
    Prompter& prompter_;
    DesktopShell& shell_;
    const Clock& clock_;
    QString trueCurrentDir_;
    Startup startup_;

    Prv prv_;
    bool good_ = false;
    int spot_ = 0;
    int kodGar_ = 0;

    QHash<QString, QAction*> actions_;
    QSet<QString> built_;
    QTabWidget* tabs_ = nullptr;
    QStatusBar* cashStatus_ = nullptr;
    TLogin* login_ = nullptr;
    TAbout* about_ = nullptr;
    TRegisterTab* register_ = nullptr;
    TSprCen* prices_ = nullptr;

    bool startupQueued_ = false;
    bool startupFinished_ = false;
    bool programEnded_ = false;
};
