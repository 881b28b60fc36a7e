/*
 * Creates the cash tab, places it in the host's cash page and connects it to start-up, tab
 * switches, purpose changes and the report menu items. The tab is placed and registered with the
 * host before any start-up step that uses it is hooked.
 */
#include "cash/install_cash.h"

#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include "cash/tcashtab.h"
#include "cash/tmeter_report.h"
#include "cash/tpayment_report.h"
#include "core/session.h"
#include "ui/host.h"
#include "ui/register_face.h"

namespace {

// The page keeps its status bar; the tab goes above it and the command bar below.
TCashTab* placeCashTab(Host& host) {
    QWidget* page = host.cashPage();
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    auto* status = page->findChild<QStatusBar*>(QStringLiteral("cashStatusBar"));
    auto* tab = new TCashTab(host.session(), page);
    // The page's spacer holds the place of the journal until it comes.
    while (layout->count() > 0 && layout->itemAt(0)->spacerItem())
        delete layout->takeAt(0);
    layout->insertWidget(0, tab, 1);
    layout->addWidget(tab->commandBar());
    tab->attachStatusBar(status);
    return tab;
}

}  // namespace

void installCash(Host& host) {
    Session& session = host.session();
    TCashTab* tab = placeCashTab(host);
    host.setCashTab(tab);

    host.onStartupStep(StartupStep::CashJournal, [tab, &session](const StartupFacts& facts) {
        // Without the view right the journal is never opened. isOpen then stays false, which makes
        // the tab-switch refresh below skip it.
        if (hasRight(session.prv, Right::ZK, kLevelView))
            tab->openPeriod(facts.journalPeriod);
    });
    host.onStartupStep(StartupStep::CashFilters,
                       [tab](const StartupFacts&) { tab->fillPurposes(); });
    // The journal is read again whenever the person comes back to it.
    QObject::connect(host.tabs(), &QTabWidget::currentChanged, tab, [tab, &host](int index) {
        if (index == host.cashTabIndex() && tab->isOpen())
            tab->refresh();
    });
    // A saved operation signals the hub, and the hub's purposesChanged refills the tab's purpose
    // list along with any other listener.
    QObject::connect(tab, &TCashTab::operationSaved, &host.hub(), &HostHub::purposesChanged);
    QObject::connect(&host.hub(), &HostHub::purposesChanged, tab, &TCashTab::fillPurposes);
    // The register tab may be absent; its refresh then simply does not refill the purposes.
    if (RegisterFace* reg = host.registerTab())
        QObject::connect(reg, &RegisterFace::refreshed, tab, &TCashTab::fillPurposes);

    host.addFeature(QStringLiteral("actPaymentReport"), [&host] {
        // Each report is a modal dialog built on the stack and destroyed when exec returns.
        TPaymentReport report(host.session(), host.dialogParent());
        report.exec();
    });
    host.addFeature(QStringLiteral("actMeterReport"), [&host] {
        TMeterReport report(host.session(), host.dialogParent());
        report.exec();
    });
}
