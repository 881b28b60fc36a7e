/*
 * Implements the reading list: every listed garage with its responsible owner and latest reading
 * of the resource, loaded in one query. Per row it derives the charged units and whether the new
 * reading is lower. Typed readings are saved as a recorded run in which each garage gets its own
 * new reading, and an unfinished list can be resumed with its stored values.
 */
#include "meters/reading_list_commands.h"

#include <QHash>
#include "core/guarded.h"
#include "core/row_gone.h"
#include "core/save_failed.h"
#include "core/session.h"
#include "data/formatting.h"
#include "data/row_set.h"
#include "data/tdm.h"
#include "data/typed_values.h"
#include "data/unit_of_work.h"
#include "meters/meter_tab.h"
#include "meters/reading_commands.h"

namespace {

// Every garage with its responsible owner (the lowest key among those marked, as the
// register shows it) and its latest reading of the type, in one pass.
const char kListRowsSql[] =
    "select g.KOD, g.NUMGAR, "
    "(select first 1 o.FIO from VLAD o where o.KOD_GAR = g.KOD and o.OTV = 1 order by o.KOD) "
    "as FIO, r.KOD as LAST_KOD, r.NOVPOK, r.DAT "
    "from GAR g "
    "left join (select KOD_GAR, max(KOD) as LAST_KOD from NACHISL_RES where TIPRES = :TIP "
    "group by KOD_GAR) m on m.KOD_GAR = g.KOD "
    "left join NACHISL_RES r on r.KOD = m.LAST_KOD";

// A garage without a reading counts from 0.
QString previousText(const ReadingListRow& row) {
    return decimalText(row.previous.value_or(0.0));
}

// Units charged from the previous reading p to the new one, worked out on their decimals as
// the reading dialog does.
double unitsFrom(double p, double novpok) {
    // The difference is taken on the decimal texts, so the list's charge matches the dialog's.
    // Plain subtraction is used only if those texts do not parse.
    return decimalDifference(decimalText(novpok), decimalText(p)).value_or(novpok - p);
}

// The list's garages, each with its own reading, over a recorded run; a garage removed
// meanwhile is marked done in the run and counted, so it is neither charged nor offered again.
BulkCharge readList(Session& session, int code, const QDate& dat, const QList<int>& garages,
                    const QHash<int, double>& readings, int run, Progress& progress) {
    int nextKod = 0;
    int removed = 0;
    // Each garage gets its own unit of work, and its guarded outcome goes back to chargeRecorded.
    BulkCharge done = chargeRecorded(session, run, garages, progress, [&](int kodGar) {
        const double novpok = readings.value(kodGar);
        const auto numbers = [&](double p) {
            return ReadingNumbers{novpok, p, unitsFrom(p, novpok)};
        };
        return guarded([&] {
            try {
                session.tdm.unitOfWork([&](UnitOfWork& uow) {
                    // As in readGarages, each insert passes its key plus one to the next, so only
                    // the first insert scans the table.
                    nextKod = 1 + insertRunReading(uow, code, kodGar, dat, QString(), run, nextKod,
                                                   numbers);
                });
            } catch (const RowGone&) {  // rolled back; done in the run, so never offered again
                // RowGone is caught inside guarded, so a removed garage does not stop the list; it
                // is only counted.
                ++removed;
                // The done mark is written in a separate unit of work, because the garage's own
                // unit of work was rolled back.
                if (run)
                    session.tdm.unitOfWork([&](UnitOfWork& uow) {
                        markBulkGarageDone(uow, run, kodGar, QString(), 0);
                    });
            }
        });
    });
    // Removed garages are taken out of charged and reported in skippedRemoved instead.
    done.charged -= removed;
    done.skippedRemoved = removed;
    // An error outcome is reported as a failed save that wraps the original outcome.
    if (done.outcome.hasMessage() && done.outcome.kind == Outcome::Kind::Error)
        done.outcome = saveFailed(done.outcome);
    return done;
}

}  // namespace

Result<QList<ReadingListRow>> readingListRows(Session& session, int code,
                                              const QList<int>& garages) {
    const Outcome refused = checkMeterEdit(session);
    if (refused.hasMessage())
        return Result<QList<ReadingListRow>>::failed(refused);
    Result<RowSet> rows = guarded([&] {
        return session.tdm.readOnly([&](UnitOfWork& uow) {
            return uow.select(QLatin1String(kListRowsSql), {{QStringLiteral("TIP"), code}});
        });
    });
    if (!rows)
        return Result<QList<ReadingListRow>>::failed(rows.outcome);
    // Maps each garage key to its row in the result, for lookups in the caller's order.
    QHash<int, int> at;
    for (int r = 0; r < rows->rowCount(); ++r)
        at.insert(rows->value(r, "KOD").toInt(), r);
    QList<ReadingListRow> list;
    list.reserve(garages.size());
    for (int kodGar : garages) {
        const auto found = at.constFind(kodGar);
        // A listed garage missing from GAR is dropped from the list.
        if (found == at.cend())
            continue;
        const int r = *found;
        ReadingListRow row;
        row.kodGar = kodGar;
        row.numgar = rows->value(r, "NUMGAR").toString();
        row.owner = rows->value(r, "FIO").toString();
        // A null LAST_KOD means the garage has no reading, and previous stays empty; a reading
        // with a null NOVPOK counts as 0.
        if (!rows->value(r, "LAST_KOD").isNull()) {
            row.previous = rows->value(r, "NOVPOK").toDouble();  // a null NOVPOK reads as 0
            row.previousDate = rows->value(r, "DAT").toDate();
        }
        list << row;
    }
    return Result<QList<ReadingListRow>>::of(std::move(list));
}

QString listChargedUnits(const ReadingListRow& row) {
    // An empty current value means an unreadable new reading shows blank units.
    return chargedUnitsText(row.novpok, previousText(row), QString());
}

bool listReadingLower(const ReadingListRow& row) {
    ReadingInput in;
    in.novpok = row.novpok;
    in.predpok = previousText(row);
    return needsLowerReadingQuestion(in);
}

QString lowerReadingsQuestion(int garages) {
    // The plural follows the count: 1, 21 and 101 take "гаража", while 11, 12 and 5 take
    // "гаражей". "его" is used only for exactly 1, so 21 gives "гаража" with "их".
    const bool one = garages % 10 == 1 && garages % 100 != 11;
    return QStringLiteral("У %1 %2 новое показание меньше предыдущего. Сохранить %3?")
        .arg(QString::number(garages), one ? QStringLiteral("гаража") : QStringLiteral("гаражей"),
             garages == 1 ? QStringLiteral("его") : QStringLiteral("их"));
}

BulkCharge acceptReadingList(Session& session, const ReadingListInput& input, Progress& progress,
                             RunRecord record) {
    BulkCharge run;
    run.outcome = checkMeterEdit(session);
    if (run.outcome.hasMessage())
        return run;
    if (!input.dat.isValid()) {
        run.outcome = saveFailed();
        return run;
    }
    QList<int> garages;
    QList<double> values;
    QHash<int, double> readings;
    for (const ReadingListRow& row : input.rows) {
        // Blank rows are skipped and counted, not treated as errors.
        if (row.novpok.trimmed().isEmpty()) {
            ++run.skippedEmpty;
            continue;
        }
        double novpok = 0;
        // The first unreadable or unconfirmed lower row stops everything before any run is
        // recorded. failedGarage names that row's garage.
        if (!readSignedDecimal(row.novpok, novpok) ||
            (listReadingLower(row) && !input.lowerConfirmed)) {
            run.outcome = saveFailed();
            run.failedGarage = row.kodGar;
            return run;
        }
        garages << row.kodGar;
        values << novpok;
        readings.insert(row.kodGar, novpok);
    }
    // When every row is blank, no run is recorded and the outcome stays empty.
    if (garages.isEmpty())
        return run;  // nothing typed: nothing to record
    BulkRun rec;
    rec.kind = BulkKind::ReadingList;
    rec.tipres = input.code;
    rec.srok = QDateTime(input.dat, QTime(0, 0));
    // The typed values are stored with the run, in the order of garages, for a later resume.
    run.outcome = startRecordedRun(session, rec, garages, record, values);
    if (run.outcome.hasMessage())
        return run;
    // readList returns a new BulkCharge, so the count of blank rows is kept aside and restored.
    const int empty = run.skippedEmpty;
    run = readList(session, input.code, input.dat, garages, readings, rec.kod, progress);
    run.skippedEmpty = empty;
    return run;
}

Result<std::optional<InterruptedRun>> interruptedReadingList(Session& session, int code) {
    if (checkMeterEdit(session).hasMessage())
        return Result<std::optional<InterruptedRun>>::of(std::nullopt);  // not his to go on with
    return interruptedRun(session, BulkKind::ReadingList, code);
}

BulkCharge resumeReadingList(Session& session, const InterruptedRun& found, Progress& progress) {
    BulkCharge run;
    run.outcome = checkMeterEdit(session);
    if (run.outcome.hasMessage())
        return run;
    // found.values supplies each remaining garage's stored reading. The stored date is reused, and
    // the note is empty.
    return readList(session, found.run.tipres, found.run.srok.date(), found.left, found.values,
                    found.run.kod, progress);
}

QString interruptedReadingListQuestion(const InterruptedRun& found) {
    // The run is named by the list caption followed by the resource's name in quotes.
    return interruptedRunQuestion(QString::fromUtf8(kReadingListCaption) + QStringLiteral(" «") +
                                      readingCaption(found.run.tipres) + u'»',
                                  QString(), QStringLiteral("внесено"), found);
}
