#include "app/install.h"

#include "admin/install_admin.h"
#include "card/install_card.h"
#include "reference/install_reference.h"
#include "register/install_register.h"

void installSubsystems(TMain& main) {
    installRegister(main);
    installCard(main);
    installReference(main);
    installAdmin(main);
}
