#pragma once
#include <QDateTime>
#include <QString>
#include <optional>
#include "billing/billing_texts.h"
#include "core/cash_question.h"
#include "core/outcome.h"

struct Session;

inline constexpr char kPaymentCaption[] = "Оплата членского взноса";

// The overpayment link: the amount it offers and its text.
struct OverpaymentLink {
    double offered = 0;
    QString text;  // "Долг с учётом переплат: X р. Нажмите, чтобы учесть переплаты."
};

// From the garage's dues balance b (negative: a debt) and the charge's remaining debt r:
// b ≥ 0 offers 0; a debt smaller than r offers that debt; otherwise there is no link.
std::optional<OverpaymentLink> overpaymentLink(double balance, double remaining);

// The part of a payment above the charge's remaining debt; never negative.
double overpaymentOf(double summa, double remaining);

// What the dialog shows for a new payment of a charge.
struct PaymentProposal {
    QString charge;  // "Членский взнос": "Срок: ... / Сумма: ... / назначение"
    double remaining = 0;  // r: SUMMA less its dues payments, 0 when overpaid
    QString summa;         // "Сумма": r as text
    QDate date;            // "Дата": today
    std::optional<OverpaymentLink> link;
};

// "Добавить платёж для выбранного начисления": the cash right at its change level; the
// figures of charge kodNach and of the session's garage balance.
Result<PaymentProposal> proposePayment(Session& session, int kodNach);

// The dialog's controls for a new payment.
struct PaymentInput {
    int kodNach = 0;
    double remaining = 0;  // r of the proposal: the overpayment is measured from it
    double offered = 0;    // what the overpayment link offered, when it was shown
    QString numKv;         // "№ квитанции"
    QDateTime datPl;       // "Дата"
    QString summa;         // "Сумма" as typed
    QString prim;          // "Примечание"
    // The answer to kNoReceiptQuestion, asked by the window when "№ квитанции" is blank:
    // OK takes the payment as cash. Cancel means the window does not call acceptPayment.
    bool cash = false;
};

// Whether the window must ask kNoReceiptQuestion before accepting.
bool needsCashQuestion(const PaymentInput& input);

struct PaymentSaved {
    int kod = 0;
    int numpp = 0;  // the running number the payment took
};

// "Принять": the cash right, then the amount (kSaveFailedMessage when empty or unreadable;
// a blank receipt number without cash is refused the same way; nothingPaid() for 0), then
// in one unit of work the PLATEZ row of the session's garage and the running number taken
// from and advanced in SETT.NUMP. The garage and the charge are locked first; when another
// copy removed either, kRowGoneMessage. A failure leaves neither row nor number. "Сумма" as
// proposed (r, or the link's offer) pays that amount to the last digit.
Result<PaymentSaved> acceptPayment(Session& session, const PaymentInput& input);

// A payment opened by double click: the values shown read-only.
struct PaymentView {
    QString charge;
    QString numKv;
    QDateTime datPl;
    QString summa;
    QString prim;
};
Result<PaymentView> openPayment(Session& session, int kodNach, int kod);
