#include "reference/install_reference.h"

#include "app/tmain.h"
#include "reference/simple_directory.h"
#include "reference/tmdat.h"
#include "reference/tsprcen.h"
#include "reference/tsprdir.h"
#include "register/tregistertab.h"

void installReference(TMain& main) {
    auto* prices = new TSprCen(main.session(), &main);
    main.addFeature(QStringLiteral("actPrices"), [prices] { prices->exec(); });
    // The money texts of the currency mode follow a price change at once.
    if (TRegisterTab* tab = main.registerTab())
        QObject::connect(prices, &TSprCen::pricesChanged, tab, &TRegisterTab::reload);

    auto* details = new TMDat(main.session(), &main);
    main.addFeature(QStringLiteral("actOrgDetails"), [details] { details->exec(); });

    auto* directories = new TSprDir(main.session(), &main);
    for (const DirectoryUse& use : directoryUses())
        main.addFeature(QLatin1String(use.action),
                        [directories, &use] { directories->execFor(use); });
    if (TRegisterTab* tab = main.registerTab())
        followDirectories(directories, tab);
}

void followDirectories(TSprDir* directories, TRegisterTab* tab) {
    QObject::connect(directories, &TSprDir::closed, tab, [tab](const DirectoryUse& use) {
        if (use.refillsRegisterFilters)
            tab->fillFilters();
    });
}
