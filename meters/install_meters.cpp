/*
 * Connects the meter features to the host. It registers a page factory for each resource tab,
 * offers at startup to resume interrupted bulk readings and reading lists for each resource, and
 * adds the reading-list feature. It also enables the register's bulk menu items. A chosen item
 * goes either to the reading list, or to the per-resource bulk dialog once no resume was taken up.
 */
#include "meters/install_meters.h"

#include "card/card_access.h"
#include "core/session.h"
#include "data/resources.h"
#include "data/row_set.h"
#include "meters/meter_page.h"
#include "meters/meter_tab.h"
#include "meters/meters_texts.h"
#include "meters/reading_list_dialog.h"
#include "meters/tpokazan.h"
#include "ui/card_page.h"
#include "ui/host.h"
#include "ui/register_face.h"
#include "ui/resume_offer.h"

void installMeterPages() {
    // Each factory captures its resource code by value. It is stored under resourceTab(code), so
    // installing again replaces the earlier factories.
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
    // The resumed run's outcome and failed garage are passed back to offerResume.
    return offerResume(session, host.dialogParent(), host.registerTab(),
                       interruptedReadings(session, code), interruptedReadingsQuestion,
                       readingCaption(code), DialogProgress::Cancel::Allowed,
                       [&session](const InterruptedRun& run, Progress& progress) {
                           const BulkCharge done = resumeBulkReadings(session, run, progress);
                           return ResumedRun{done.outcome, done.failedGarage};
                       });
}

// A list of readings of resource code the program never finished, offered to go on with.
bool offerReadingListResume(Host& host, int code) {
    Session& session = host.session();
    return offerResume(session, host.dialogParent(), host.registerTab(),
                       interruptedReadingList(session, code), interruptedReadingListQuestion,
                       QString::fromUtf8(kReadingListCaption), DialogProgress::Cancel::Allowed,
                       [&session](const InterruptedRun& run, Progress& progress) {
                           const BulkCharge done = resumeReadingList(session, run, progress);
                           return ResumedRun{done.outcome, done.failedGarage};
                       });
}

// The register's selected garages, or every garage it shows, in its order.
QList<int> listGarages(RegisterFace* tab) {
    if (!tab)
        return {};
    // A selection wins. Only when nothing is selected does the code wait for the register to load,
    // and a failed wait gives an empty list.
    QList<int> garages = tab->selectedKods();
    if (!garages.isEmpty())
        return garages;
    if (!tab->waitUntilLoaded())
        return {};
    const RowSet& rows = tab->rows();
    // Rows whose KOD is null are skipped.
    for (int r = 0; r < rows.rowCount(); ++r)
        if (const QVariant kod = rows.value(r, QStringLiteral("KOD")); !kod.isNull())
            garages << kod.toInt();
    return garages;
}

// "Ввод показаний списком": a list cut short is offered first; otherwise the list opens.
void openReadingList(Host& host) {
    // Refused before the window: a list nobody may save is not typed at all.
    if (const Outcome refused = checkMeterEdit(host.session()); refused.hasMessage()) {
        refused.report(host.session().prompter);
        return;
    }
    bool resumed = false;
    // The offer is called before the || so that every resource is offered even after one has
    // resumed.
    for (const ResourceDef& r : kResources)
        resumed = offerReadingListResume(host, r.code) || resumed;
    if (resumed)
        return;
    // The dialog opens with the garage list even when that list is empty.
    TPokazList dialog(host.session(), listGarages(host.registerTab()), host.registerTab(),
                      host.dialogParent());
    dialog.exec();
}

}  // namespace

void installMeters(Host& host) {
    installMeterPages();
    // At startup both kinds of interrupted run are offered for each resource, and whether any was
    // resumed is not used.
    host.onStartupStep(StartupStep::InterruptedRuns, [&host](const StartupFacts&) {
        for (const ResourceDef& r : kResources) {
            offerReadingsResume(host, r.code);
            offerReadingListResume(host, r.code);
        }
    });
    host.addFeature(QStringLiteral("actReadingList"), [&host] { openReadingList(host); });
    RegisterFace* tab = host.registerTab();
    // Without a register tab the bulk items are not wired, while the pages and the reading-list
    // feature stay installed.
    if (!tab)
        return;
    for (const ResourceDef& r : kResources)
        tab->setBulkChargeItemEnabled(RegisterFace::BulkItem(r.code), true);
    tab->setBulkChargeItemEnabled(RegisterFace::BulkReadingList, true);
    QObject::connect(tab, &RegisterFace::bulkChargeRequested, &host.hub(), [&host, tab](int item) {
        if (item == RegisterFace::BulkReadingList) {
            openReadingList(host);
            return;
        }
        // An item that is not a resource is ignored. When a resume went ahead, no new bulk dialog
        // opens.
        if (!isResource(item) || offerReadingsResume(host, item))
            return;
        TPokazan dialog(host.session(), item, *tab, host.dialogParent());
        dialog.exec();
    });
}
