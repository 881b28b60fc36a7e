#include "cash/install_cash.h"

#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include "app/tmain.h"
#include "cash/tcashtab.h"
#include "cash/tmeter_report.h"
#include "cash/tpayment_report.h"
#include "register/tregistertab.h"

namespace {

// The page keeps its status bar; the tab goes above it and the command bar below.
TCashTab* placeCashTab(TMain& main) {
    auto* page = main.findChild<QWidget*>(QStringLiteral("tabCash"));
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    auto* status = page->findChild<QStatusBar*>(QStringLiteral("cashStatusBar"));
    auto* tab = new TCashTab(main.session(), page);
    // The page's spacer holds the place of the journal until it comes.
    while (layout->count() > 0 && layout->itemAt(0)->spacerItem())
        delete layout->takeAt(0);
    layout->insertWidget(0, tab, 1);
    layout->addWidget(tab->commandBar());
    tab->attachStatusBar(status);
    return tab;
}

}  // namespace

void installCash(TMain& main) {
    Session& session = main.session();
    TCashTab* tab = placeCashTab(main);

    main.onStartupStep(StartupStep::CashJournal, [tab, &session](const Startup::AfterLogin& a) {
        if (hasRight(session.prv, Right::ZK, kLevelView))
            tab->openPeriod(a.journalPeriod);
    });
    main.onStartupStep(StartupStep::CashFilters,
                       [tab](const Startup::AfterLogin&) { tab->fillPurposes(); });
    // The journal is read again whenever the person comes back to it.
    QObject::connect(main.tabs(), &QTabWidget::currentChanged, tab, [tab, &main](int index) {
        if (index == main.cashTabIndex() && tab->isOpen())
            tab->refresh();
    });
    QObject::connect(tab, &TCashTab::operationSaved, &main, &TMain::purposesChanged);
    QObject::connect(&main, &TMain::purposesChanged, tab, &TCashTab::fillPurposes);
    if (TRegisterTab* reg = main.registerTab())
        QObject::connect(reg, &TRegisterTab::refreshed, tab, &TCashTab::fillPurposes);

    main.addFeature(QStringLiteral("actPaymentReport"), [&main] {
        TPaymentReport report(main.session(), &main);
        report.exec();
    });
    main.addFeature(QStringLiteral("actMeterReport"), [&main] {
        TMeterReport report(main.session(), &main);
        report.exec();
    });
}
