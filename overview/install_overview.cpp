/*
 * Adds the "actOverview" feature. Each run first checks the ZK right at view level, then shows
 * TOverview modally and forwards its garage card requests to the host's hub.
 */
#include "overview/install_overview.h"

#include "core/rights.h"
#include "core/session.h"
#include "overview/toverview.h"
#include "ui/host.h"

void installOverview(Host& host) {
    host.addFeature(QStringLiteral("actOverview"), [&host] {
        Session& s = host.session();
        if (!requireRight(s.prv, Right::ZK, kLevelView, s.prompter))
            return;
        TOverview overview(s, host.dialogParent());
        QObject::connect(&overview, &TOverview::garageCardRequested, &host.hub(),
                         &HostHub::garageCardRequested);
        overview.exec();
    });
}
