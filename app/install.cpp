/*
 * Installs each subsystem into the host by calling its install function once, in one fixed
 * sequence.
 */
#include "app/install.h"

#include "admin/install_admin.h"
#include "billing/install_billing.h"
#include "card/install_card.h"
#include "cash/install_cash.h"
#include "documents/install_documents.h"
#include "help/install_help.h"
#include "meters/install_meters.h"
#include "overview/install_overview.h"
#include "reference/install_reference.h"
#include "register/install_register.h"
#include "sheets/install_sheets.h"

void installSubsystems(Host& host) {
    // Each call gets the same host, so what earlier calls added is already there when later ones
    // run.
    installRegister(host);
    installCard(host);
    installReference(host);
    installBilling(host);
    installMeters(host);
    installCash(host);
    installAdmin(host);
    installDocuments(host);
    installSheets(host);
    installOverview(host);
    installHelp(host);
}
