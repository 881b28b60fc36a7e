#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include "billing/billing_texts.h"
#include "core/bulk_charge.h"
#include "core/bulk_run.h"
#include "core/outcome.h"

class Progress;
struct Session;

inline constexpr char kChargeCaption[] = "Членский взнос";
// NACHISL.NAZN's width. The purposes directory also holds the longer purposes of cash
// operations; the charge dialog offers only those that fit.
inline constexpr int kChargePurposeLength = 50;

// How a charge's amount is found (NACHISL.TIP_PL).
enum class ChargeMethod { Fixed = 1, PerSquareMetre = 2, PerStandardArea = 3 };

// The radio button, the amount box's caption and the memo of a method.
QString chargeMethodButton(ChargeMethod method);
QString chargeAmountCaption(ChargeMethod method);
QString chargeMethodDescription(ChargeMethod method);
// TIP_PL as stored: 2 and 3 name their methods, anything else (null too) is a fixed sum.
ChargeMethod chargeMethodOf(const QVariant& tipPl);
// The dialog's caption in bulk mode: "Членский взнос (Выбранных гаражей: N)".
QString bulkChargeCaption(int selected);

// The dialog's controls.
struct ChargeInput {
    std::optional<int> kod;  // the charge edited; empty for a new one
    ChargeMethod method = ChargeMethod::Fixed;
    QString amount;  // the amount box as typed: the sum or the rate
    QDateTime srok;  // "Срок платежа"
    QString nazn;    // "Назначение"
};

struct ChargeDialog {
    ChargeInput values;
    QStringList purposes;    // "Назначение": SPR_NV by name, those that fit NAZN
    bool canAccept = false;  // "Принять" shown
};

// The amount box when a method is chosen: empty for a fixed sum, otherwise the default
// rate of the settings row read afresh (VZNOSM, VZNOSP).
Result<QString> chargeMethodDefault(Session& session, ChargeMethod method);

// A new charge (single or bulk): fixed sum, due today. Needs the cash right to change.
Result<ChargeDialog> newCharge(Session& session);
// The charge kod as stored; read-only below the cash right's change level.
Result<ChargeDialog> openCharge(Session& session, int kod);

// "Принять" for the session's garage: the cash right, then the amount (empty or unreadable:
// kSaveFailedMessage), then in one unit of work the purpose (new to SPR_NV) and the charge,
// SUMMA computed by the method from the garage's current area and SPLOS (0 or null with
// the standard-area method fails with kSaveFailedMessage). An edited charge keeps SUMPER.
// The garage is locked first; when another copy removed it (or the charge edited),
// kRowGoneMessage and nothing is written. Gives the charge's key.
Result<int> acceptCharge(Session& session, const ChargeInput& input);

// "Принять" in bulk mode: the cash right and the amount first; the purpose joins SPR_NV
// once, committed on its own; then each garage in one unit of work of its own, refused
// with kRowGoneMessage when another copy removed it. The first failure stops the run: the
// garages before it keep their charges, the rest get none.
// Cancelling progress stops between garages.
// The run is recorded (what, who, when, the garages) before the first garage, each garage is
// marked done with its charge, and the record is closed when the run ends: one cut short by
// the program's end is offered again (interruptedCharge).
BulkCharge acceptBulkCharge(Session& session, const ChargeInput& input, const QList<int>& garages,
                            Progress& progress, RunRecord record = RunRecord::Kept);

// A bulk charge that never finished, when the session's user may charge; nothing otherwise.
Result<std::optional<InterruptedRun>> interruptedCharge(Session& session);
// "Да" to kInterruptedChargeQuestion: the same run goes on over the garages it had not done,
// with its stored purpose, due date, method and amount, and is closed at its end. Needs the
// right of a bulk charge.
BulkCharge resumeBulkCharge(Session& session, const InterruptedRun& found, Progress& progress);
