#include "meters/install_meters.h"

#include "app/tmain.h"
#include "card/card_access.h"
#include "card/card_extensions.h"
#include "data/resources.h"
#include "meters/meter_page.h"
#include "meters/tpokazan.h"
#include "register/tregistertab.h"

void installMeterPages() {
    for (const ResourceDef& r : kResources) {
        const int code = r.code;
        cardExtensions().pages[resourceTab(code)] = [code](Session& session) {
            return new MeterPage(session, code);
        };
    }
}

void installMeters(TMain& main) {
    installMeterPages();
    TRegisterTab* tab = main.registerTab();
    if (!tab)
        return;
    for (const ResourceDef& r : kResources)
        tab->setBulkChargeItemEnabled(TRegisterTab::BulkItem(r.code), true);
    QObject::connect(tab, &TRegisterTab::bulkChargeRequested, &main, [&main, tab](int item) {
        if (!isResource(item))
            return;
        TPokazan dialog(main.session(), item, *tab, &main);
        dialog.exec();
    });
}
