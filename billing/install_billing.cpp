#include "billing/install_billing.h"

#include <QPointer>
#include "billing/dues_page.h"
#include "billing/tfmdelnachisl.h"
#include "billing/tnach.h"
#include "card/card_access.h"
#include "core/session.h"
#include "ui/host.h"
#include "ui/register_face.h"
#include "ui/resume_offer.h"

namespace {

// A bulk charge the program never finished, offered to go on with; true when it went on.
bool offerChargeResume(Host& host) {
    Session& session = host.session();
    return offerResume(session, host.dialogParent(), host.registerTab(), interruptedCharge(session),
                       interruptedChargeQuestion, QString::fromUtf8(kChargeCaption),
                       DialogProgress::Cancel::Allowed,
                       [&session](const InterruptedRun& run, Progress& progress) {
                           const BulkCharge done = resumeBulkCharge(session, run, progress);
                           return ResumedRun{done.outcome, done.failedGarage};
                       });
}

// The charge dialog in bulk mode over the register's selection, unless the person chose to
// finish an interrupted charge instead.
void openBulkCharge(Host& host, RegisterFace& tab) {
    Session& session = host.session();
    if (offerChargeResume(host))
        return;
    const BulkSelection selection = bulkSelection(tab);
    if (selection.garages.isEmpty())
        return;  // the register refused already
    const Result<ChargeDialog> opened = newCharge(session);
    if (!opened)
        return opened.outcome.report(session.prompter);
    TNach dialog(session, *opened, selection, &tab, host.dialogParent());
    dialog.exec();
    // A purpose typed here joins the directory as well.
    emit host.hub().purposesChanged();
}

}  // namespace

void installBilling(Host& host) {
    // The factory outlives this window when another one installs after it: it holds the
    // host's hub weakly.
    cardExtensions().pages[TabDues] =
        [hub = QPointer<HostHub>(&host.hub())](Session& session) -> CardPage* {
        auto* page = new DuesPage(session);
        if (hub)
            QObject::connect(page, &DuesPage::purposesChanged, hub.data(),
                             &HostHub::purposesChanged);
        return page;
    };

    // Made once: its list keeps the last search between uses.
    auto* deletion = new TfmDelNachisl(host.session(), host.dialogParent());
    host.addFeature(QStringLiteral("actDeleteCharges"), [deletion] { deletion->exec(); });

    host.onStartupStep(StartupStep::InterruptedRuns,
                       [&host](const StartupFacts&) { offerChargeResume(host); });

    if (RegisterFace* tab = host.registerTab()) {
        tab->setBulkChargeItemEnabled(RegisterFace::BulkDues, true);
        QObject::connect(tab, &RegisterFace::bulkChargeRequested, &host.hub(),
                         [&host, tab](int item) {
                             if (item == RegisterFace::BulkDues)
                                 openBulkCharge(host, *tab);
                         });
    }
}
