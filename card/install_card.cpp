#include "card/install_card.h"

#include <optional>
#include "app/tmain.h"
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
    TRegisterTab* tab = main.registerTab();
    if (!tab)
        return;
    QObject::connect(tab, &TRegisterTab::addGarageRequested, &main,
                     [&main, tab] { openCard(main, *tab, std::nullopt); });
    QObject::connect(tab, &TRegisterTab::editGarageRequested, &main,
                     [&main, tab](int kod) { openCard(main, *tab, kod); });
}
