#include "billing/install_billing.h"

#include <QPointer>
#include "app/tmain.h"
#include "billing/dues_page.h"
#include "billing/tfmdelnachisl.h"
#include "billing/tnach.h"
#include "card/card_access.h"
#include "register/bulk_run.h"
#include "register/tregistertab.h"

namespace {

// The charge dialog in bulk mode over the register's selection.
void openBulkCharge(TMain& main, TRegisterTab& tab) {
    Session& session = main.session();
    const BulkSelection selection = bulkSelection(tab);
    if (selection.garages.isEmpty())
        return;  // the register refused already
    const Result<ChargeDialog> opened = newCharge(session);
    if (!opened)
        return opened.outcome.report(session.prompter);
    TNach dialog(session, *opened, selection, &tab, &main);
    dialog.exec();
    // A purpose typed here joins the directory as well.
    emit main.purposesChanged();
}

}  // namespace

void installBilling(TMain& main) {
    // The factory outlives this window when another one installs after it: it holds the
    // window weakly.
    cardExtensions().pages[TabDues] = [main =
                                           QPointer<TMain>(&main)](Session& session) -> CardPage* {
        auto* page = new DuesPage(session);
        if (main)
            QObject::connect(page, &DuesPage::purposesChanged, main.data(),
                             &TMain::purposesChanged);
        return page;
    };

    // Made once: its list keeps the last search between uses.
    auto* deletion = new TfmDelNachisl(main.session(), &main);
    main.addFeature(QStringLiteral("actDeleteCharges"), [deletion] { deletion->exec(); });

    if (TRegisterTab* tab = main.registerTab()) {
        tab->setBulkChargeItemEnabled(TRegisterTab::BulkDues, true);
        QObject::connect(tab, &TRegisterTab::bulkChargeRequested, &main, [&main, tab](int item) {
            if (item == TRegisterTab::BulkDues)
                openBulkCharge(main, *tab);
        });
    }
}
