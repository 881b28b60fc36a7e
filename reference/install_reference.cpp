/*
 * Creates the price, details and directory dialogs once, each under the host's dialog parent, and
 * binds every menu action to the dialog's exec or execFor. When a register tab exists, a saved
 * price change reloads it, and closing certain directories refills its filters. The single TSprDir
 * serves all four directory actions, and the DirectoryUse each action passes picks which directory
 * it shows.
 */
#include "reference/install_reference.h"

#include "core/session.h"
#include "reference/simple_directory.h"
#include "reference/tmdat.h"
#include "reference/tsprcen.h"
#include "reference/tsprdir.h"
#include "ui/host.h"
#include "ui/register_face.h"

void installReference(Host& host) {
    auto* prices = new TSprCen(host.session(), host.dialogParent());
    host.addFeature(QStringLiteral("actPrices"), [prices] { prices->exec(); });
    // The money texts of the currency mode follow a price change at once.
    if (RegisterFace* tab = host.registerTab())
        QObject::connect(prices, &TSprCen::pricesChanged, tab, &RegisterFace::reload);

    auto* details = new TMDat(host.session(), host.dialogParent());
    host.addFeature(QStringLiteral("actOrgDetails"), [details] { details->exec(); });

    auto* directories = new TSprDir(host.session(), host.dialogParent());
    // Each lambda keeps a reference to its use. This is valid for the whole run because
    // directoryUses() returns a function-local static array.
    for (const DirectoryUse& use : directoryUses())
        host.addFeature(QLatin1String(use.action),
                        [directories, &use] { directories->execFor(use); });
    if (RegisterFace* tab = host.registerTab())
        followDirectories(directories, tab);
}

void followDirectories(TSprDir* directories, RegisterFace* tab) {
    // The closed signal carries the directory that was shown, so only the uses flagged
    // refillsRegisterFilters, benefits and building types, make the register refill its filters.
    QObject::connect(directories, &TSprDir::closed, tab, [tab](const DirectoryUse& use) {
        if (use.refillsRegisterFilters)
            tab->fillFilters();
    });
}
