#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include "core/bulk_charge.h"
#include "core/bulk_run.h"
#include "core/outcome.h"
#include "core/save_failed.h"

class Progress;
class Prompter;
class UnitOfWork;
struct Session;

// The reading dialog's caption for resource code: "Электричество", ...; in bulk mode with the
// number of garages selected.
QString readingCaption(int code);
QString bulkReadingCaption(int code, int selected);

// "Начислено" following the two readings: new − previous worked out on the decimals typed
// (1600,3 after 1520,7 is 79,6) in the general number format, or current unchanged when
// either text does not read as a number.
QString chargedUnitsText(const QString& novpok, const QString& predpok, const QString& current);

// The numbers of one reading: new, previous and the units charged.
struct ReadingNumbers {
    double novpok = 0, predpok = 0, nach = 0;
};

// The dialog's controls in single-garage mode.
struct ReadingInput {
    std::optional<int> kod;  // the reading edited; empty for a new one
    QDate dat;               // "Дата"
    QString novpok;          // "Новое пок-е"
    QString predpok;         // "Пред-е пок-е"
    QString nach;            // "Начислено"
    QString prim;            // "Примечание"
    // The answer to kLowerReadingQuestion, asked by the window when the new reading is
    // below the previous one: Yes saves it. Without it such a reading is refused.
    bool lowerConfirmed = false;
};

struct ReadingDialog {
    ReadingInput values;
    bool canAccept = false;  // "Принять" shown
};

// Adding a reading of resource code to the session's garage: the cash right at its change
// level; dated today, the previous reading proposed (0 when the garage has none).
Result<ReadingDialog> newReading(Session& session, int code);
// The reading kod as stored; read-only below the cash right's change level.
Result<ReadingDialog> openReading(Session& session, int code, int kod);

// "Принять" in single-garage mode: the cash right, then the three numbers (any that does
// not read, or a lower new reading not confirmed: kSaveFailedMessage), then the row in one
// unit of work under the lock of the garage's row: kRowGoneMessage when another copy removed
// the garage (or the reading edited), and nothing is written. Gives the reading's key.
Result<int> acceptReading(Session& session, int code, const ReadingInput& input);

// The dialog's controls in bulk mode: the readings boxes are disabled there.
struct BulkReadingInput {
    QDate dat;
    QString nach;  // the units charged to every garage
    QString prim;
    bool lowerConfirmed = false;  // as in ReadingInput: negative units turn every meter back
};

// A new reading below the previous one is mostly a dropped digit (2254 after 22540), which
// would turn the debt into an overpayment; it stands only when the meter was replaced.
inline constexpr char kLowerReadingQuestion[] =
    "Новое показание меньше предыдущего. Счётчик заменён?";
// Whether kLowerReadingQuestion must be asked: both readings read and the new one is lower;
// in bulk mode, the units charged to every garage are negative.
bool needsLowerReadingQuestion(const ReadingInput& input);
bool needsLowerReadingQuestion(const BulkReadingInput& input);
// Asks kLowerReadingQuestion (Yes / No); true for Yes.
bool confirmLowerReading(Prompter& prompter);

// "Принять" in bulk mode: the cash right and the units first (nothing written when they do
// not read); then each garage in a unit of work of its own: a reading advancing its meter
// from its previous reading p by the units (NOVPOK p + units, PREDPOK p, NACH units). A
// garage another copy removed stops the run with kRowGoneMessage.
// The run is recorded before the first garage and each garage marked done with its reading;
// the record is closed when the run ends, so one cut short is offered again.
BulkCharge acceptBulkReadings(Session& session, int code, const BulkReadingInput& input,
                              const QList<int>& garages, Progress& progress,
                              RunRecord record = RunRecord::Kept);

// One garage's reading in a bulk run, in uow: RowGone when another copy removed the garage;
// numbers(p) makes the reading from the garage's previous reading p, read in the same unit of
// work; run (0: none) marks the garage done when uow commits. The key is the first free one
// from firstKod on (0: the table's largest + 1); gives the key taken.
int insertRunReading(UnitOfWork& uow, int code, int kodGar, const QDate& dat, const QString& prim,
                     int run, int firstKod, const std::function<ReadingNumbers(double)>& numbers);

// A bulk reading of resource code that never finished, when the session's user may enter
// readings; nothing otherwise.
Result<std::optional<InterruptedRun>> interruptedReadings(Session& session, int code);
// "Да": the same run goes on over the garages it had not done, with its stored date, units
// and note, each meter advanced from its own previous reading. Needs the cash right.
BulkCharge resumeBulkReadings(Session& session, const InterruptedRun& found, Progress& progress);
