/*
 * Keeps a lasting record of a bulk run around chargeEach. startRecordedRun writes the record
 * before any garage is charged, and chargeRecorded charges the garages and then closes it.
 * interruptedRun finds an open record left behind and takes it up with the garages still to do.
 * closeInterruptedRun closes a run the person chose not to go on with, and interruptedRunQuestion
 * words the offer to continue. Each database step runs through guarded in a unit of work of its
 * own, so a database failure comes back as an outcome.
 */
#include "core/bulk_run.h"

#include "core/clock.h"
#include "core/guarded.h"
#include "core/session.h"
#include "data/formatting.h"
#include "data/tdm.h"
#include "data/unit_of_work.h"

namespace {

// "из 1 гаража", "из 21 гаража", otherwise "из N гаражей".
QString ofGarages(int n) {
    // The singular is used when the number ends in 1 but not in 11: 21 gives "гаража", while 11
    // and 111 give "гаражей".
    const bool one = n % 10 == 1 && n % 100 != 11;
    return QString::number(n) + (one ? QStringLiteral(" гаража") : QStringLiteral(" гаражей"));
}

// "для оставшегося 1", "для оставшихся 280".
QString forLeft(int n) {
    // Same rule as ofGarages: 1 and 281 take "оставшегося", while 11 and 280 take "оставшихся".
    const bool one = n % 10 == 1 && n % 100 != 11;
    return (one ? QStringLiteral("оставшегося ") : QStringLiteral("оставшихся ")) +
           QString::number(n);
}

}  // namespace

Outcome startRecordedRun(Session& session, BulkRun& run, const QList<int>& garages,
                         RunRecord record, const QList<double>& values) {
    // Cleared first, so that without a record the caller holds run 0, which chargeRecorded takes
    // as nothing to close.
    run.kod = 0;
    if (record == RunRecord::None)
        return Outcome::ok();
    // User and start time are filled in before the write, so the stored record carries them.
    run.kodUsr = session.userKod;
    run.fio = session.userFio;
    run.started = session.clock.now();
    return guarded([&] {
        session.tdm.unitOfWork([&](UnitOfWork& uow) { startBulkRun(uow, run, garages, values); });
    });
}

BulkCharge chargeRecorded(Session& session, int run, const QList<int>& garages, Progress& progress,
                          const std::function<Outcome(int kodGar)>& chargeOne) {
    BulkCharge done = chargeEach(garages, progress, chargeOne);
    if (run == 0)
        return done;
    // Closed however chargeEach ended, by a failure or a cancel too, so the run is not offered
    // again.
    const Outcome closed = closeInterruptedRun(session, run);
    // A failure of the charging outranks a failure to close; the close's outcome is shown only
    // when the run ended with no message.
    if (!done.outcome.hasMessage())
        done.outcome = closed;  // the work is done; left open, the run is offered again
    return done;
}

Result<std::optional<InterruptedRun>> interruptedRun(Session& session, BulkKind kind, int tipres) {
    return guarded([&]() -> std::optional<InterruptedRun> {
        return session.tdm.unitOfWork([&](UnitOfWork& uow) -> std::optional<InterruptedRun> {
            // Loops because a run with nothing left is closed here and the next open run is looked
            // at; it ends with nothing when openBulkRun finds none.
            while (std::optional<BulkRun> run = openBulkRun(uow, kind, tipres)) {
                QList<int> left = bulkGaragesLeft(uow, run->kod);
                if (!left.isEmpty()) {
                    markBulkRunWorked(uow, run->kod);  // no other copy asks about it meanwhile
                    // For example, total 400 with 280 garages left gives done 120.
                    run->done = run->total - int(left.size());
                    QHash<int, double> values = bulkGarageValues(uow, run->kod);
                    return InterruptedRun{std::move(*run), std::move(left), std::move(values)};
                }
                closeBulkRun(uow, run->kod);  // cut short after its last garage
            }
            return std::nullopt;
        });
    });
}

Outcome closeInterruptedRun(Session& session, int run) {
    return guarded(
        [&] { session.tdm.unitOfWork([&](UnitOfWork& uow) { closeBulkRun(uow, run); }); });
}

QString interruptedRunQuestion(const QString& what, const QString& participleEnd,
                               const QString& doneVerb, const InterruptedRun& found) {
    const int left = int(found.left.size());
    // qMax keeps the done count from going below zero when more garages are left than the record's
    // total.
    const int total = qMax(found.run.total, left);
    // One pass: a purpose holding "%1" stays as typed.
    return QStringLiteral("%1 от %2 прерван%3: %4 %5 из %6. Продолжить для %7?")
        .arg(what, dateText(found.run.started.date()), participleEnd, doneVerb,
             QString::number(total - left), ofGarages(total), forLeft(left));
}
