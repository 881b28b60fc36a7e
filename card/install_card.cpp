#include "card/install_card.h"

#include <optional>
#include "app/tmain.h"
#include "card/card_extensions.h"
#include "card/tgarmain.h"
#include "register/tregistertab.h"

namespace {

// The card for a new garage (no kod) or for the garage kod, modal over the main window.
void openCard(TMain& main, TRegisterTab& tab, std::optional<int> kod) {
    TGarMain card(main.session(), &main);
    followCard(card, tab);
    if (kod ? card.openExisting(*kod) : card.openNew())
        card.exec();
}

}  // namespace

void followCard(TGarMain& card, TRegisterTab& tab) {
    QObject::connect(&card, &TGarMain::garageSaved, &tab, [&tab](int kod) {
        tab.reload();
        tab.focusGarage(kod);
    });
}

void installCard(TMain& main) {
    // What the subsystems add to the card lives as long as the window they installed into:
    // a later main window (a test's, say) starts without pages bound to an earlier one.
    cardExtensions() = {};
    QObject::connect(&main, &QObject::destroyed, [] { cardExtensions() = {}; });
    TRegisterTab* tab = main.registerTab();
    if (!tab)
        return;
    QObject::connect(tab, &TRegisterTab::addGarageRequested, &main,
                     [&main, tab] { openCard(main, *tab, std::nullopt); });
    QObject::connect(tab, &TRegisterTab::editGarageRequested, &main,
                     [&main, tab](int kod) { openCard(main, *tab, kod); });
}
