#include "billing/install_billing.h"

#include <QPointer>
#include "billing/dues_page.h"
#include "billing/tfmdelnachisl.h"
#include "billing/tnach.h"
#include "card/card_access.h"
#include "core/session.h"
#include "ui/host.h"
#include "ui/register_face.h"

namespace {

// The charge dialog in bulk mode over the register's selection.
void openBulkCharge(Host& host, RegisterFace& tab) {
    Session& session = host.session();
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

    if (RegisterFace* tab = host.registerTab()) {
        tab->setBulkChargeItemEnabled(RegisterFace::BulkDues, true);
        QObject::connect(tab, &RegisterFace::bulkChargeRequested, &host.hub(),
                         [&host, tab](int item) {
                             if (item == RegisterFace::BulkDues)
                                 openBulkCharge(host, *tab);
                         });
    }
}
