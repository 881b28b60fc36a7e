#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include "core/journal_period.h"
#include "core/startup_steps.h"
#include "data/row_set.h"

class CashFace;
class QAction;
class QTabWidget;
class QWidget;
class RegisterFace;
struct ConnectionSettings;
struct Session;

// The signals the subsystems send one another through the host.
class HostHub : public QObject {
    Q_OBJECT
  signals:
    // A purpose may have joined SPR_NV (a charge or cash operation was saved): every list of
    // purposes refills itself.
    void purposesChanged();
    // A window other than the register asks for the card of garage kod (the change
    // journal, the overview's debtors); the card opens as from the register.
    void garageCardRequested(int kod);
    // The change journal's "Экспорт": its entries shown, for the sheets layer to write.
    void changeJournalExportRequested(const RowSet& rows, const JournalPeriod& period);
};

// The main window as a subsystem sees it when it puts itself in: the session, menu items,
// tabs, the register and cash journal tabs, start-up steps and the shared signals. Only the
// program's start-up knows the window behind it.
class Host {
  public:
    virtual ~Host() = default;

    virtual Session& session() = 0;
    // The window dialogs open over and objects made for the whole run belong to.
    virtual QWidget* dialogParent() = 0;
    // The connection the program started with (not the file as it is now).
    virtual const ConnectionSettings& connection() const = 0;
    virtual HostHub& hub() = 0;

    // Menu items by object name ("actExit", ...); nullptr for an unknown name.
    virtual QAction* menuAction(const QString& objectName) const = 0;
    // Marks a menu item's feature as built and runs handler when it is chosen. An item is
    // enabled only when its feature is built and the user's rights allow it.
    virtual void addFeature(const QString& actionName, std::function<void()> handler) = 0;
    // Runs handler at that step of every start-up that gets past the login; handlers of
    // one step run in the order they were added.
    virtual void onStartupStep(StartupStep step,
                               std::function<void(const StartupFacts&)> handler) = 0;

    virtual QTabWidget* tabs() const = 0;
    virtual int cashTabIndex() const = 0;
    // The page of the cash tab the journal goes into.
    virtual QWidget* cashPage() const = 0;

    // The register and cash journal tabs once their subsystems put them in; nullptr before.
    virtual RegisterFace* registerTab() const = 0;
    virtual void setRegisterTab(RegisterFace* tab) = 0;
    virtual CashFace* cashTab() const = 0;
    virtual void setCashTab(CashFace* tab) = 0;
};
