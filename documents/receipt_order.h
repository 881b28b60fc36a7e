#pragma once
#include <QList>
#include <QString>
#include "core/outcome.h"
#include "documents/rtf_document.h"

struct Session;

// The cash receipt order of one payment: "ko-1.rtf" for money received, "ko-2.rtf" for a
// payment of zero or money paid out.
inline constexpr char kReceiptIncomeTemplate[] = "ko-1.rtf";
inline constexpr char kReceiptExpenseTemplate[] = "ko-2.rtf";

// Which payment to print and what the button's list knows of it.
struct ReceiptRequest {
    int paymentKod = 0;  // PLATEZ.KOD
    // 0 the cash journal (the purpose as the journal shows it), 1 dues (the charge's
    // purpose), 2..5 a resource (the units paid).
    int kind = 0;
    QString payer;   // "#Vld#"
    QString numGar;  // the garage number in the purpose
};

// What the order says: the template and every placeholder's value, in the order they are
// filled.
struct ReceiptFill {
    QString templateName;
    QList<RtfReplacement> values;
};

// Reads the payment and the organisation's details. Fails with its message when the
// payment is gone, the database cannot be read, or the amount is too large for words.
Result<ReceiptFill> receiptFill(Session& session, const ReceiptRequest& request);

// "Вывод квитанции платежа": fills the template, saves the order as
// "Export/KO_<NUMPP>_<ddMMyy_hhmmss>.rtf" and opens it (the saved file). Needs no right and
// changes nothing in the database. A failure gives "Ошибка выгрузки данных".
Outcome PrintKvit(Session& session, const ReceiptRequest& request);
