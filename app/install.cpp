#include "app/install.h"

#include "card/install_card.h"
#include "reference/install_reference.h"
#include "register/install_register.h"
#include "sheets/install_sheets.h"

void installSubsystems(TMain& main) {
    installRegister(main);
    installCard(main);
    installReference(main);
    installSheets(main);
}
