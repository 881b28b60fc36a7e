#pragma once
#include <QDate>
#include <QString>
#include <optional>
#include "core/cash_question.h"
#include "core/outcome.h"
#include "core/save_failed.h"

struct Session;

// NUMKV holds six characters; a longer number is refused, never cut.
inline constexpr int kReceiptNumberLength = 6;
inline constexpr char kReceiptNumberTooLong[] =
    "Номер квитанции не может быть длиннее 6 символов. Сократите номер.";

// The payment dialog's caption for resource code: "Оплата электроэнергии", ...
QString resourcePaymentCaption(int code);

// The two boxes follow each other through the resource's unit price read now: nothing when
// there is no usable price (no row, zero), and the other box then stays as it is.
std::optional<double> sumForUnits(Session& session, int code, double units);
std::optional<double> unitsForSum(Session& session, int code, double sum);

// The dialog's controls.
struct ResourcePaymentInput {
    std::optional<int> kod;       // the payment edited; empty for a new one
    QDate datPl;                  // "Дата"
    QString numKv;                // "№ квитанции"
    std::optional<double> units;  // "Кол-во ед."; nothing when it does not read
    std::optional<double> summa;  // "Сумма"; the same
    QString prim;                 // "Примечание"
    // The answer to kNoReceiptQuestion, asked by the window when "№ квитанции" is blank:
    // OK takes the payment as cash.
    bool cash = false;
};

struct ResourcePaymentDialog {
    ResourcePaymentInput values;
    bool canAccept = false;  // "Принять" shown
};

// A new payment of resource code by the session's garage: the cash right at its change
// level; today, the garage's unit debt (0 without one) and its money at the current price.
Result<ResourcePaymentDialog> newResourcePayment(Session& session, int code);
// The payment kod exactly as stored; read-only below the cash right's change level.
Result<ResourcePaymentDialog> openResourcePayment(Session& session, int code, int kod);

// Whether the receipt number fits; kReceiptNumberTooLong otherwise.
Outcome checkReceiptNumber(const QString& numKv);

// "Принять": the cash right, the receipt number, the amounts (kSaveFailedMessage when one
// does not read; a blank receipt number without cash is refused the same way; nothingPaid()
// when both are 0), then in one unit of work the PLATEZ row and the running number: a new
// payment takes SETT.NUMP, an edited one keeps its NUMPP; either way SETT.NUMP advances. The
// garage's row is locked first: when another copy removed the garage (or the payment
// edited), kRowGoneMessage. A failure leaves neither. Gives the payment's key.
Result<int> acceptResourcePayment(Session& session, int code, const ResourcePaymentInput& input);
