#include "app/install.h"

#include "card/install_card.h"
#include "documents/install_documents.h"
#include "reference/install_reference.h"
#include "register/install_register.h"

void installSubsystems(TMain& main) {
    installRegister(main);
    installCard(main);
    installReference(main);
    installDocuments(main);
}
