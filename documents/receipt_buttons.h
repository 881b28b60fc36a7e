#pragma once
#include <functional>
#include <optional>
#include "documents/receipt_order.h"

class QWidget;
struct Session;

// The payment a list's "Вывод квитанции платежа" prints, as the list knows it when the
// button is pressed; empty when no payment is under the cursor.
using ReceiptSource = std::function<std::optional<ReceiptRequest>()>;

// Prints the receipt order of the payment the source gives, under the wait cursor, and shows
// how it went. Nothing happens without a payment.
void printReceipt(Session& session, const ReceiptSource& source);

// Connects the button named "btnReceipt" inside a tab (the dues tab, a meter tab, the cash
// journal) to printReceipt. False when the tab has no such button.
bool wireReceiptButton(QWidget* tab, Session& session, ReceiptSource source);
