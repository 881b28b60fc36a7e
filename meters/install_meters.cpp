#include "meters/install_meters.h"

#include "card/card_access.h"
#include "core/session.h"
#include "data/resources.h"
#include "meters/meter_page.h"
#include "meters/tpokazan.h"
#include "ui/card_page.h"
#include "ui/host.h"
#include "ui/register_face.h"

void installMeterPages() {
    for (const ResourceDef& r : kResources) {
        const int code = r.code;
        cardExtensions().pages[resourceTab(code)] = [code](Session& session) {
            return new MeterPage(session, code);
        };
    }
}

void installMeters(Host& host) {
    installMeterPages();
    RegisterFace* tab = host.registerTab();
    if (!tab)
        return;
    for (const ResourceDef& r : kResources)
        tab->setBulkChargeItemEnabled(RegisterFace::BulkItem(r.code), true);
    QObject::connect(tab, &RegisterFace::bulkChargeRequested, &host.hub(), [&host, tab](int item) {
        if (!isResource(item))
            return;
        TPokazan dialog(host.session(), item, *tab, host.dialogParent());
        dialog.exec();
    });
}
