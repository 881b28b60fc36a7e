#include "card/install_card.h"

#include <memory>
#include <optional>
#include "card/tgarmain.h"
#include "core/session.h"
#include "ui/card_page.h"
#include "ui/host.h"
#include "ui/register_face.h"

namespace {

// The card for a new garage (no kod) or for the garage kod, modal over the main window. A
// stored garage's card opens on lastTab, the tab the person left the last card on, so a
// cashier taking one payment after another goes straight to the dues.
void openCard(Host& host, RegisterFace& tab, std::optional<int> kod, int& lastTab) {
    TGarMain card(host.session(), host.dialogParent());
    followCard(card, tab);
    if (!(kod ? card.openExisting(*kod) : card.openNew()))
        return;
    card.openOnTab(lastTab);
    card.exec();
    lastTab = card.tabs()->currentIndex();
}

}  // namespace

void followCard(TGarMain& card, RegisterFace& tab) {
    QObject::connect(&card, &TGarMain::garageSaved, &tab, [&tab](int kod) {
        tab.reload();
        tab.focusGarage(kod);
    });
}

void installCard(Host& host) {
    // What the subsystems add to the card lives as long as the window they installed into:
    // a later main window (a test's, say) starts without pages bound to an earlier one.
    cardExtensions() = {};
    QObject::connect(&host.hub(), &QObject::destroyed, [] { cardExtensions() = {}; });
    RegisterFace* tab = host.registerTab();
    if (!tab)
        return;
    // Remembered for the run of this main window.
    auto lastTab = std::make_shared<int>(TabBasics);
    QObject::connect(tab, &RegisterFace::addGarageRequested, &host.hub(),
                     [&host, tab, lastTab] { openCard(host, *tab, std::nullopt, *lastTab); });
    QObject::connect(tab, &RegisterFace::editGarageRequested, &host.hub(),
                     [&host, tab, lastTab](int kod) { openCard(host, *tab, kod, *lastTab); });
    QObject::connect(&host.hub(), &HostHub::garageCardRequested, &host.hub(),
                     [&host, tab, lastTab](int kod) { openCard(host, *tab, kod, *lastTab); });
}
