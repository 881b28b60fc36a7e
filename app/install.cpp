#include "app/install.h"

#include "admin/install_admin.h"
#include "billing/install_billing.h"
#include "card/install_card.h"
#include "cash/install_cash.h"
#include "documents/install_documents.h"
#include "help/install_help.h"
#include "meters/install_meters.h"
#include "reference/install_reference.h"
#include "register/install_register.h"
#include "sheets/install_sheets.h"

void installSubsystems(TMain& main) {
    installRegister(main);
    installCard(main);
    installReference(main);
    installBilling(main);
    installMeters(main);
    installCash(main);
    installAdmin(main);
    installDocuments(main);
    installSheets(main);
    installHelp(main);
}
