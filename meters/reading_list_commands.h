#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include "core/bulk_charge.h"
#include "core/bulk_run.h"
#include "core/outcome.h"

class Progress;
struct Session;

// Readings of one meter for many garages typed in a list, one row a garage: each filled row
// becomes the garage's reading, charged by the reading dialog's rule (new − previous).

inline constexpr char kReadingListCaption[] = "Ввод показаний списком";
// "Принять" over a list with no reading typed.
inline constexpr char kNoReadingsTyped[] = "Не введено ни одного показания.";

// One garage of the list.
struct ReadingListRow {
    int kodGar = 0;
    QString numgar;
    QString owner;                   // the responsible owner
    std::optional<double> previous;  // the latest reading; none when the garage has none
    QDate previousDate;
    QString novpok;  // the new reading as typed; empty: the garage is left out
};

// The rows of garages (register order, as given) for resource code, nothing typed yet. Needs
// the cash right to change, as any reading entry; a garage removed meanwhile is left out.
Result<QList<ReadingListRow>> readingListRows(Session& session, int code,
                                              const QList<int>& garages);

// "Начислено" of a row as its new reading is typed: the reading dialog's new − previous (0
// when the garage has no reading); empty while the new reading is empty or does not read.
QString listChargedUnits(const ReadingListRow& row);
// The new reading reads and is below the previous one: the row is marked and asked about.
bool listReadingLower(const ReadingListRow& row);

// The question on "Принять" when lower readings are filled in: "У 3 гаражей новое показание
// меньше предыдущего. Сохранить их?"
QString lowerReadingsQuestion(int garages);

// "Принять" of the list.
struct ReadingListInput {
    int code = 0;
    QDate dat;  // "Дата"
    QList<ReadingListRow> rows;
    bool lowerConfirmed = false;  // the answer to lowerReadingsQuestion
};

// "Принять": the cash right, the date, then every filled row must read (the first that does
// not: kSaveFailedMessage with its garage in failedGarage, nothing written) and lower
// readings must be confirmed; then one recorded, resumable run over the filled rows, each
// garage in its own unit of work (NOVPOK as typed, PREDPOK the previous reading at that
// moment, NACH their difference). Empty rows are skipped; a garage removed by another copy
// meanwhile is skipped and counted. Cancelling progress stops between garages.
BulkCharge acceptReadingList(Session& session, const ReadingListInput& input, Progress& progress,
                             RunRecord record = RunRecord::Kept);

// A list of resource code that never finished, when the session's user may enter readings.
Result<std::optional<InterruptedRun>> interruptedReadingList(Session& session, int code);
// "Да": the same list goes on over the garages it had not done, each with its own stored
// reading and the run's date. Needs the cash right.
BulkCharge resumeReadingList(Session& session, const InterruptedRun& found, Progress& progress);
// "Ввод показаний списком «Электричество» от 12.12.2026 прерван: внесено 27 из 30 гаражей.
// Продолжить для оставшихся 3?"
QString interruptedReadingListQuestion(const InterruptedRun& found);
