#pragma once

class TMain;

// The documents' commands: the register's bank receipts, the card's change of owner.
void installDocuments(TMain& main);
