#pragma once
#include "core/outcome.h"
#include "documents/receipt_order.h"

struct Session;

// What each list's "Вывод квитанции платежа" passes with its payment.

// A payment list of the garage card (kind 1 dues, 2..5 a resource): the name of the card
// garage's responsible owner and its number, as the register row shows them.
Result<ReceiptRequest> cardReceiptRequest(Session& session, int paymentKod, int kind);

// The cash journal (kind 0): the payer as the journal shows him ("Оплатил") and the
// payment's garage number.
Result<ReceiptRequest> journalReceiptRequest(Session& session, int paymentKod);
