#pragma once

class Host;

// The documents' commands: the register's bank receipts, the card's change of owner, the
// receipt buttons of the payment lists.
void installDocuments(Host& host);
