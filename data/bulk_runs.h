#pragma once
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class UnitOfWork;

// What a bulk run over the register's selection is (PAKET.VID).
enum class BulkKind { Charge = 1, Readings = 2, Receipts = 3, ReadingList = 4 };

// A document a run writes (the receipts): where, its length before its closing text at the
// last garages marked done, and how many garages those were.
struct RunDocument {
    QString path;
    qint64 end = 0;
    int garages = 0;
};

// The record of one bulk run (PAKET): what it does, who started it and when, and how far it
// got. A run is open until it ends; one still open at the next start was cut short. After the
// start every step is a row inserted, never an update; a charge or reading the run makes
// carries its key (KOD_PAKET), which marks that garage done.
struct BulkRun {
    int kod = 0;
    BulkKind kind = BulkKind::Charge;
    int tipres = 0;     // the resource of readings
    QDateTime srok;     // the charge's due date, the readings' date, the receipts' day
    double amount = 0;  // the charge's amount or rate, the readings' units
    int method = 0;     // the charge's TIP_PL
    QString text;       // the charge's purpose, the readings' note
    int kodUsr = 0;
    QString fio;  // who started it
    QDateTime started;
    int total = 0;  // garages selected
    int done = 0;   // garages marked done
    QList<RunDocument> documents;
};

// Records a new run over garages, in their order, committed with the unit of work it runs
// in; gives the run's key (also stored into run.kod). values, when given, holds each garage's
// own value beside it (a list's new readings), so the run can go on without the window.
int startBulkRun(UnitOfWork& uow, BulkRun& run, const QList<int>& garages,
                 const QList<double>& values = {});
// Marks a garage of the run done whose receipt went into the document, which then ends at
// documentEnd (before its closing text).
void markBulkGarageDone(UnitOfWork& uow, int run, int kodGar, const QString& document,
                        qint64 documentEnd);
// A document of the run begun, holding no garage yet (end: its length before its closing text).
void markBulkDocument(UnitOfWork& uow, int run, const QString& document, qint64 documentEnd);
// The run ended (finished, stopped by a failure or by the person, or closed unfinished).
void closeBulkRun(UnitOfWork& uow, int run);
// This attachment is at work on the run (started it, or found it cut short and offers it):
// while it stays attached, no other copy of the program is offered the run.
void markBulkRunWorked(UnitOfWork& uow, int run);

// The oldest run still open of that kind (and, for readings, resource) that no other copy of
// the program still attached is at work on, with its documents; its done count is left to
// bulkGaragesLeft.
std::optional<BulkRun> openBulkRun(UnitOfWork& uow, BulkKind kind, int tipres = 0);
// The run's garages not yet done, in the run's order.
QList<int> bulkGaragesLeft(UnitOfWork& uow, int run);
// The garages' own values the run was started with, by garage; empty for a run without them.
QHash<int, double> bulkGarageValues(UnitOfWork& uow, int run);
