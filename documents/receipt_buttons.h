#pragma once
#include <functional>
#include "core/outcome.h"
#include "documents/receipt_order.h"

class QWidget;
class Host;
struct Session;

// The payment a list's "Вывод квитанции платежа" prints, as the list knows it when the
// button is pressed. No value and no message: no payment is under the cursor.
using ReceiptSource = std::function<Result<ReceiptRequest>()>;

// Prints the receipt order of the payment the source gives, under the wait cursor, and
// shows how it went. Nothing happens without a payment.
void printReceipt(Session& session, const ReceiptSource& source);

// Connects the button named "btnReceipt" inside a tab to printReceipt and enables it; a
// button is connected once. False when the tab has no such button.
bool wireReceiptButton(QWidget* tab, Session& session, ReceiptSource source);

// The receipt buttons of the dues tab and the four meter tabs, and the receipts of their
// payment dialogs' "Принять и печать", in every card opened from now on: the page factories
// installed by billing and the meters are wrapped.
void wireCardReceipts();

// The receipt buttons of the dues tab, the four meter tabs and the cash journal.
void installReceiptButtons(Host& host);
