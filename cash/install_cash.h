#pragma once

class Host;

// Puts the cash journal into the main window's cash page, with the report menu items (the
// cash book among them) and the start-up steps that open the journal and fill its purpose
// list.
void installCash(Host& host);
