/*
 * Implements the reading commands for one garage and for bulk runs over many. A single reading
 * goes through newReading or openReading to fill the dialog; acceptReading then checks the right,
 * parses the numbers and inserts or updates the row in one unit of work that holds the garage. A
 * bulk run is validated, recorded through startRecordedRun, then charged garage by garage by
 * readGarages through insertRunReading. An unfinished run is found by interruptedReadings and
 * continued by resumeBulkReadings over the garages it had left.
 */
#include "meters/reading_commands.h"

#include "core/clock.h"
#include "core/guarded.h"
#include "core/prompter.h"
#include "core/rights.h"
#include "core/row_gone.h"
#include "core/session.h"
#include "data/datasets.h"
#include "data/formatting.h"
#include "data/key_after.h"
#include "data/resources.h"
#include "data/tdm.h"
#include "data/typed_values.h"
#include "meters/meter_tab.h"
#include "meters/meters_query.h"

namespace {

// DAT is stored as a date-time at midnight of the chosen day.
QVariant dayValue(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

// The numbers of a reading as typed; nothing when one does not read.
std::optional<ReadingNumbers> readNumbers(const ReadingInput& in) {
    ReadingNumbers n;
    if (!in.dat.isValid() || !readSignedDecimal(in.novpok, n.novpok) ||
        !readSignedDecimal(in.predpok, n.predpok) || !readSignedDecimal(in.nach, n.nach))
        return std::nullopt;
    return n;
}

QVariantMap readingRow(int kodGar, int code, const QDate& dat, const ReadingNumbers& n,
                       const QString& prim) {
    // The same map serves as the insert row and, with KOD added, as the parameters of the update.
    return {{QStringLiteral("KOD_GAR"), kodGar},    {QStringLiteral("TIPRES"), code},
            {QStringLiteral("DAT"), dayValue(dat)}, {QStringLiteral("NOVPOK"), n.novpok},
            {QStringLiteral("PREDPOK"), n.predpok}, {QStringLiteral("NACH"), n.nach},
            {QStringLiteral("PRIM"), prim}};
}

}  // namespace

QString readingCaption(int code) {
    return QString::fromUtf8(resourceOf(code).tabCaption);
}

QString bulkReadingCaption(int code, int selected) {
    return bulkCaption(readingCaption(code), selected);
}

QString chargedUnitsText(const QString& novpok, const QString& predpok, const QString& current) {
    // When either text does not parse, current is returned, so a half-typed number leaves the
    // field's existing value in place.
    const std::optional<double> units = decimalDifference(novpok, predpok);
    return units ? decimalText(*units) : current;
}

bool needsLowerReadingQuestion(const ReadingInput& input) {
    double n = 0, p = 0;
    // The question applies only when both texts parse. For example, 2254 after 22540 gives true;
    // an unreadable previous reading gives false.
    return readSignedDecimal(input.novpok, n) && readSignedDecimal(input.predpok, p) && n < p;
}

bool needsLowerReadingQuestion(const BulkReadingInput& input) {
    double units = 0;
    // In bulk mode only the sign matters: units of -5 would turn every selected meter back by 5.
    return readSignedDecimal(input.nach, units) && units < 0;
}

bool confirmLowerReading(Prompter& prompter) {
    return prompter.confirm(QString::fromUtf8(kLowerReadingQuestion));
}

Result<ReadingDialog> newReading(Session& session, int code) {
    const Outcome refused = checkMeterEdit(session);
    // The refusal is checked before anything is read.
    if (refused.hasMessage())
        return Result<ReadingDialog>::failed(refused);
    Result<double> previous = guarded([&] {
        return session.tdm.readOnly(
            [&](UnitOfWork& uow) { return previousReading(uow, session.kodGar, code); });
    });
    if (!previous)
        return Result<ReadingDialog>::failed(previous.outcome);
    ReadingDialog dialog;
    dialog.values.dat = session.clock.today();
    // A garage with no readings proposes 0, because previousReading falls back to 0.
    dialog.values.predpok = decimalText(*previous);
    dialog.canAccept = true;
    return Result<ReadingDialog>::of(std::move(dialog));
}

Result<ReadingDialog> openReading(Session& session, int code, int kod) {
    Result<QVariantMap> row = guarded([&] { return session.tdm.rowByKod(ds::NachRes(code), kod); });
    if (!row)
        return Result<ReadingDialog>::failed(row.outcome);
    // An empty row means the reading no longer exists; it is reported as a failed save.
    if (row->isEmpty())
        return Result<ReadingDialog>::failed(saveFailed());
    const auto field = [&](const char* name) { return row->value(QLatin1String(name)); };
    ReadingDialog dialog;
    ReadingInput& v = dialog.values;
    v.kod = kod;
    // A null stored date shows today's date instead.
    v.dat = shownDate(field("DAT")).value_or(session.clock.today());  // never blank on screen
    v.novpok = decimalText(field("NOVPOK"));
    v.predpok = decimalText(field("PREDPOK"));
    v.nach = decimalText(field("NACH"));
    v.prim = field("PRIM").toString();
    // The dialog still opens without the right, but with "Принять" hidden.
    dialog.canAccept = !checkMeterEdit(session).hasMessage();
    return Result<ReadingDialog>::of(std::move(dialog));
}

Result<int> acceptReading(Session& session, int code, const ReadingInput& input) {
    const Outcome refused = checkMeterEdit(session);
    if (refused.hasMessage())
        return Result<int>::failed(refused);
    const std::optional<ReadingNumbers> numbers = readNumbers(input);
    // The lower-reading rule is checked again here. Even if the window never asked the question,
    // an unconfirmed lower reading is refused.
    if (!numbers || (needsLowerReadingQuestion(input) && !input.lowerConfirmed))
        return Result<int>::failed(saveFailed());
    const QVariantMap row = readingRow(session.kodGar, code, input.dat, *numbers, input.prim);
    return unlessRowGone([&] {
        return asSave(guarded([&] {
            return session.tdm.unitOfWork([&](UnitOfWork& uow) {
                // The garage is held before writing, so a garage removed by another copy ends the
                // unit of work before any row is written.
                holdGarage(uow, session.kodGar);
                if (!input.kod)
                    return uow.insertNew(ds::NachRes(code), row);
                QVariantMap keyed = row;
                keyed.insert(QStringLiteral("KOD"), *input.kod);
                // The reading stays with its garage and resource; one removed meanwhile is gone.
                const int n = uow.exec(
                    QStringLiteral("update NACHISL_RES set DAT=:DAT, NOVPOK=:NOVPOK, "
                                   "PREDPOK=:PREDPOK, NACH=:NACH, PRIM=:PRIM where KOD=:KOD and "
                                   "KOD_GAR=:KOD_GAR and TIPRES=:TIPRES"),
                    keyed);
                // Zero updated rows means the reading was removed, or no longer matches this
                // garage and resource. Throwing RowGone rolls the unit of work back, and
                // unlessRowGone reports it.
                if (n == 0)
                    throw RowGone{};
                return *input.kod;
            });
        }));
    });
}

int insertRunReading(UnitOfWork& uow, int code, int kodGar, const QDate& dat, const QString& prim,
                     int run, int firstKod, const std::function<ReadingNumbers(double)>& numbers) {
    requireGarage(uow, kodGar);
    // The previous reading is read inside the same unit of work as the insert, so each new reading
    // chains from what is stored at that moment.
    const ReadingNumbers n = numbers(previousReading(uow, kodGar, code));
    QVariantMap row = readingRow(kodGar, code, dat, n, prim);
    // A run of 0 leaves KOD_PAKET unset, so the reading is tied to no run.
    if (run)  // its garage is done in the run when this commits
        row.insert(QStringLiteral("KOD_PAKET"), run);
    // insertAfter takes the first free key from firstKod on; with 0 it starts past the table's
    // largest key.
    return insertAfter(uow, ds::NachRes(code), row, firstKod);
}

namespace {

// The readings of a recorded run over garages, each garage's reading and done mark committed
// together.
BulkCharge readGarages(Session& session, int code, const QDate& dat, double units,
                       const QString& prim, const QList<int>& garages, int run,
                       Progress& progress) {
    // Each garage's key follows the one before: NewKod's scan of the whole table is made
    // once, not for every garage.
    int nextKod = 0;
    // chargeRecorded gets, for each garage, the outcome of its own unit of work.
    return chargeRecorded(session, run, garages, progress, [&](int kodGar) {
        return unlessRowGone([&] {
                   return asSave(guarded([&] {
                       return session.tdm.unitOfWork([&](UnitOfWork& uow) {
                           const int kod = insertRunReading(
                               uow, code, kodGar, dat, prim, run, nextKod, [&](double p) {
                                   // For example, a previous reading p of 100 with units of 20
                                   // stores NOVPOK 120, PREDPOK 100 and NACH 20.
                                   return ReadingNumbers{p + units, p, units};
                               });
                           // The next garage's search starts just after this key, so only the
                           // first insert scans the whole table.
                           nextKod = kod + 1;
                           return kod;
                       });
                   }));
               })
            .outcome;
    });
}

}  // namespace

BulkCharge acceptBulkReadings(Session& session, int code, const BulkReadingInput& input,
                              const QList<int>& garages, Progress& progress, RunRecord record) {
    BulkCharge run;
    run.outcome = checkMeterEdit(session);
    if (run.outcome.hasMessage())
        return run;
    double units = 0;
    // An invalid date, unreadable units, or negative units not confirmed fail before anything is
    // recorded.
    if (!input.dat.isValid() || !readSignedDecimal(input.nach, units) ||
        (needsLowerReadingQuestion(input) && !input.lowerConfirmed)) {
        run.outcome = saveFailed();
        return run;
    }
    BulkRun rec;
    rec.kind = BulkKind::Readings;
    rec.tipres = code;
    rec.srok = QDateTime(input.dat, QTime(0, 0));
    rec.amount = units;
    rec.text = input.prim;
    // After this call, rec.kod is passed to readGarages as the run that marks each garage done.
    run.outcome = startRecordedRun(session, rec, garages, record);
    if (run.outcome.hasMessage())
        return run;
    return readGarages(session, code, input.dat, units, input.prim, garages, rec.kod, progress);
}

Result<std::optional<InterruptedRun>> interruptedReadings(Session& session, int code) {
    // A user without the right gets no run rather than an error, so nothing is offered to him.
    if (checkMeterEdit(session).hasMessage())
        return Result<std::optional<InterruptedRun>>::of(std::nullopt);  // not his to go on with
    return interruptedRun(session, BulkKind::Readings, code);
}

BulkCharge resumeBulkReadings(Session& session, const InterruptedRun& found, Progress& progress) {
    BulkCharge run;
    run.outcome = checkMeterEdit(session);
    if (run.outcome.hasMessage())
        return run;
    const BulkRun& r = found.run;
    // The resumed run keeps its stored date, units and note, and covers only found.left.
    return readGarages(session, r.tipres, r.srok.date(), r.amount, r.text, found.left, r.kod,
                       progress);
}
