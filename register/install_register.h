#pragma once

class Host;

// Puts the register tab into the main window with its menu items and start-up steps.
void installRegister(Host& host);
