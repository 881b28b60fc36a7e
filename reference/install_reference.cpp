#include "reference/install_reference.h"

#include "app/tmain.h"
#include "reference/tsprcen.h"
#include "register/tregistertab.h"

void installReference(TMain& main) {
    auto* prices = new TSprCen(main.session(), &main);
    main.addFeature(QStringLiteral("actPrices"), [prices] { prices->exec(); });
    // The money texts of the currency mode follow a price change at once.
    if (TRegisterTab* tab = main.registerTab())
        QObject::connect(prices, &TSprCen::pricesChanged, tab, &TRegisterTab::reload);
}
