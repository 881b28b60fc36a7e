/*
 * Builds the register tab, hands it to the host and wires it in. Three menu features call the tab
 * directly, and a garage edit request stores its key in the session. Four start-up steps set the
 * debt columns, the filters, the count and the display mode. The lambdas keep the tab pointer and
 * the session by reference, so both must outlive the host's features and steps.
 */
#include "register/install_register.h"

#include "core/session.h"
#include "data/tdm.h"
#include "register/tregistertab.h"
#include "ui/host.h"

void installRegister(Host& host) {
    Session& session = host.session();
    auto* tab = new TRegisterTab(session);
    host.setRegisterTab(tab);

    host.addFeature(QStringLiteral("actSelectAll"), [tab] { tab->selectAll(); });
    host.addFeature(QStringLiteral("actDeselectAll"), [tab] { tab->clearSelection(); });
    host.addFeature(QStringLiteral("actTotalArea"), [tab] { tab->showTotalArea(); });
    QObject::connect(tab, &TRegisterTab::editGarageRequested, &host.hub(),
                     [&session](int kod) { session.kodGar = kod; });

    host.onStartupStep(StartupStep::DebtColumns, [tab, &session](const StartupFacts&) {
        tab->setDebtColumnsVisible(session.tdm.sett());
    });
    host.onStartupStep(StartupStep::RegisterFilters,
                       [tab](const StartupFacts&) { tab->fillFilters(); });
    host.onStartupStep(StartupStep::GarageCount,
                       [tab](const StartupFacts&) { tab->countRefresh(); });
    // As a click on the mode buttons: re-open the register, back to the same row number.
    host.onStartupStep(StartupStep::DisplayMode,
                       [tab, &session](const StartupFacts&) { tab->setSpot(session.spot); });
}
