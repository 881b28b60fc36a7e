#pragma once

class TMain;

// The documents' commands: the register's bank receipts, the card's change of owner, the
// receipt buttons of the payment lists.
void installDocuments(TMain& main);
