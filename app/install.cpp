#include "app/install.h"

#include "reference/install_reference.h"
#include "register/install_register.h"

void installSubsystems(TMain& main) {
    installRegister(main);
    installReference(main);
}
