#include "register/install_register.h"

#include "app/tmain.h"
#include "data/tdm.h"
#include "register/tregistertab.h"

void installRegister(TMain& main) {
    Session& session = main.session();
    auto* tab = new TRegisterTab(session);
    main.setRegisterTab(tab);

    main.addFeature(QStringLiteral("actSelectAll"), [tab] { tab->selectAll(); });
    main.addFeature(QStringLiteral("actDeselectAll"), [tab] { tab->clearSelection(); });
    main.addFeature(QStringLiteral("actTotalArea"), [tab] { tab->showTotalArea(); });
    QObject::connect(tab, &TRegisterTab::editGarageRequested, &main,
                     [&session](int kod) { session.kodGar = kod; });

    main.onStartupStep(StartupStep::DebtColumns, [tab, &session](const Startup::AfterLogin&) {
        tab->setDebtColumnsVisible(session.tdm.sett());
    });
    main.onStartupStep(StartupStep::RegisterFilters,
                       [tab](const Startup::AfterLogin&) { tab->fillFilters(); });
    main.onStartupStep(StartupStep::GarageCount,
                       [tab](const Startup::AfterLogin&) { tab->countRefresh(); });
    // As a click on the mode buttons: re-open the register, back to the same row number.
    main.onStartupStep(StartupStep::DisplayMode,
                       [tab, &session](const Startup::AfterLogin&) { tab->setSpot(session.spot); });
}
