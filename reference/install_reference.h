#pragma once

class TMain;

// Puts the reference dialogs (created once, reused for the whole run) behind their menu
// items. Comes after the register, whose texts follow a price change.
void installReference(TMain& main);
