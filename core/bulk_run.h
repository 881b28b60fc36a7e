#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include "core/bulk_charge.h"
#include "core/outcome.h"
#include "data/bulk_runs.h"

class Progress;
struct Session;

// Whether a bulk run keeps its record. Every run of the program does; running without one
// measures what the record costs.
enum class RunRecord { Kept, None };

// Records a new run over garages for the session's user, started now, in a unit of work of
// its own (run.kod then names it); nothing when record is None. values: each garage's own
// value, kept beside it (startBulkRun). Fails with the database's outcome, and then the run
// must not start.
Outcome startRecordedRun(Session& session, BulkRun& run, const QList<int>& garages,
                         RunRecord record = RunRecord::Kept, const QList<double>& values = {});

// chargeEach over a recorded run's garages (run 0: no record), each marked done by chargeOne
// in its own unit of work; then the record is closed, however the run ended (all done,
// stopped by a failure or by the person). Only a run the program never finished stays open.
BulkCharge chargeRecorded(Session& session, int run, const QList<int>& garages, Progress& progress,
                          const std::function<Outcome(int kodGar)>& chargeOne);

// A run that never finished: its record and the garages it has not done, in its order.
struct InterruptedRun {
    BulkRun run;
    QList<int> left;
    QHash<int, double> values;  // each garage's own value, for a run started with them
};

// The oldest open run of kind (and, for readings, resource) that no other copy of the program
// still attached started or took up; the run found is taken up by this one. A run with
// nothing left is closed here and not given.
Result<std::optional<InterruptedRun>> interruptedRun(Session& session, BulkKind kind,
                                                     int tipres = 0);
// The person declined to go on: the run stays recorded, closed.
Outcome closeInterruptedRun(Session& session, int run);

// The question about an interrupted run: "<what> от <date> прервано: <verb> 120 из 400 гаражей.
// Продолжить для оставшихся 280?", what being e.g. "Начисление «Членский взнос 2026»" and
// ended the past participle's ending that agrees with it ("о" or "" for "прерван").
QString interruptedRunQuestion(const QString& what, const QString& participleEnd,
                               const QString& doneVerb, const InterruptedRun& found);
