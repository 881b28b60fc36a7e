/*
 * Works out what the garage card shows from the user's rights and the settings row. The register
 * right at its edit level allows saving. The cash right, together with a service that is switched
 * on, opens each tab beyond the basics.
 */
#include "card/card_access.h"

#include "core/rights.h"
#include "data/resources.h"
#include "data/settings_row.h"

bool mayEditCard(const Prv& prv) {
    return hasRight(prv, Right::ZG, editLevel(Right::ZG));
}

CardAccess cardAccess(const Prv& prv, const QVariantMap& settRow) {
    CardAccess access;
    access.save = mayEditCard(prv);
    // The dialogs' "Принять" follows the same right as "Сохранить", so the two are always equal.
    access.acceptRows = access.save;
    const bool seesCash = hasRight(prv, Right::ZK, kLevelView);
    access.tabs[TabBasics] = true;
    access.tabs[TabDues] = seesCash && serviceOn(settRow, "CHV_ACT");
    for (const ResourceDef& r : kResources)
        access.tabs[size_t(resourceTab(r.code))] = seesCash && serviceOn(settRow, r.settingsFlag);
    return access;
}

Outcome checkTabChange(GarageState state) {
    if (state == GarageState::Unsaved)
        return Outcome::information(QString::fromUtf8(kSaveBasicsFirstMessage));
    return Outcome::ok();
}
