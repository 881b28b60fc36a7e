#include "meters/install_meters.h"

#include "card/card_access.h"
#include "core/session.h"
#include "data/resources.h"
#include "meters/meter_page.h"
#include "meters/meters_texts.h"
#include "meters/tpokazan.h"
#include "ui/card_page.h"
#include "ui/host.h"
#include "ui/register_face.h"
#include "ui/resume_offer.h"

void installMeterPages() {
    for (const ResourceDef& r : kResources) {
        const int code = r.code;
        cardExtensions().pages[resourceTab(code)] = [code](Session& session) {
            return new MeterPage(session, code);
        };
    }
}

namespace {

// A bulk reading of resource code the program never finished, offered to go on with; true
// when it went on.
bool offerReadingsResume(Host& host, int code) {
    Session& session = host.session();
    return offerResume(session, host.dialogParent(), host.registerTab(),
                       interruptedReadings(session, code), interruptedReadingsQuestion,
                       readingCaption(code), DialogProgress::Cancel::Allowed,
                       [&session](const InterruptedRun& run, Progress& progress) {
                           const BulkCharge done = resumeBulkReadings(session, run, progress);
                           return ResumedRun{done.outcome, done.failedGarage};
                       });
}

}  // namespace

void installMeters(Host& host) {
    installMeterPages();
    host.onStartupStep(StartupStep::InterruptedRuns, [&host](const StartupFacts&) {
        for (const ResourceDef& r : kResources)
            offerReadingsResume(host, r.code);
    });
    RegisterFace* tab = host.registerTab();
    if (!tab)
        return;
    for (const ResourceDef& r : kResources)
        tab->setBulkChargeItemEnabled(RegisterFace::BulkItem(r.code), true);
    QObject::connect(tab, &RegisterFace::bulkChargeRequested, &host.hub(), [&host, tab](int item) {
        if (!isResource(item) || offerReadingsResume(host, item))
            return;
        TPokazan dialog(host.session(), item, *tab, host.dialogParent());
        dialog.exec();
    });
}
