/*
 * Records bulk runs in the database so that one cut short can be found and resumed. startBulkRun
 * inserts the PAKET header and one PAKET_GAR row per garage. Every later step is an insert into
 * PAKET_GOT, whose KOD_GAR holds a garage's key for a garage done, 0 for a document begun, -1 for
 * the run's end and -2 for the attachment at work on it. openBulkRun then picks the oldest run
 * with no end mark and no worker mark from another live attachment. bulkGaragesLeft and
 * bulkGarageValues then give what remains to do. Every call runs inside the caller's UnitOfWork.
 */
#include "data/bulk_runs.h"

#include "data/fb/statement.h"
#include "data/unit_of_work.h"

namespace {

// Marks in PAKET_GOT besides a garage's key.
constexpr int kDocumentBegun = 0;
// Negative marks, like the 0 above, sit in the same KOD_GAR column as garage keys; kDocumentsSql
// counts only KOD_GAR > 0 as garages.
constexpr int kRunEnded = -1;
constexpr int kWorkedBy = -2;

// A :TIPRES of 0 matches any resource. VSEGO becomes run.total. A worker mark hides the run only
// while its ATT still matches a row in MON$ATTACHMENTS and is not this connection. So a copy that
// has disconnected no longer holds the run, and a copy still sees runs it marked itself.
const char kOpenRunSql[] =
    "select first 1 p.KOD, p.VID, p.TIPRES, p.SROK, p.SUM_PL, p.TIP_PL, p.NAZN, p.KOD_USR, "
    "p.FIO, p.DATN, "
    "(select count(*) from PAKET_GAR g where g.KOD_PAKET = p.KOD) as VSEGO "
    "from PAKET p where p.VID = :VID and (:TIPRES = 0 or p.TIPRES = :TIPRES) and not exists "
    "(select 1 from PAKET_GOT e where e.KOD_PAKET = p.KOD and e.KOD_GAR = -1) "
    // Another copy still attached is at work on it (or asking its person about it).
    "and not exists (select 1 from PAKET_GOT w join MON$ATTACHMENTS a on "
    "a.MON$ATTACHMENT_ID = w.ATT where w.KOD_PAKET = p.KOD and w.KOD_GAR = -2 and "
    "w.ATT <> current_connection) "
    "order by p.KOD";

// One row per document path. RAZMER is the largest end recorded for it, and GARAZHEY counts only
// positive keys, leaving out the begun mark. Example: begun at 100, garages marked at 250 and 400
// give RAZMER 400, GARAZHEY 2.
const char kDocumentsSql[] =
    "select PUT, max(RAZMER) as RAZMER, sum(iif(KOD_GAR > 0, 1, 0)) as GARAZHEY "
    "from PAKET_GOT where KOD_PAKET = :KOD_PAKET and PUT is not null group by PUT";

// An empty document stores PUT and RAZMER as null, so end marks never appear in kDocumentsSql,
// which skips a null PUT.
void mark(UnitOfWork& uow, int run, int kodGar, const QString& document, qint64 end) {
    uow.exec(QStringLiteral("insert into PAKET_GOT (KOD_PAKET, KOD_GAR, PUT, RAZMER) values "
                            "(:KOD_PAKET, :KOD_GAR, :PUT, :RAZMER)"),
             {{QStringLiteral("KOD_PAKET"), run},
              {QStringLiteral("KOD_GAR"), kodGar},
              {QStringLiteral("PUT"), document.isEmpty() ? QVariant() : QVariant(document)},
              {QStringLiteral("RAZMER"), document.isEmpty() ? QVariant() : QVariant(end)}});
}

}  // namespace

// ATT is filled on the server from current_connection; kOpenRunSql later joins it with
// MON$ATTACHMENTS.
void markBulkRunWorked(UnitOfWork& uow, int run) {
    uow.exec(QStringLiteral("insert into PAKET_GOT (KOD_PAKET, KOD_GAR, ATT) values "
                            "(:KOD_PAKET, :KOD_GAR, current_connection)"),
             {{QStringLiteral("KOD_PAKET"), run}, {QStringLiteral("KOD_GAR"), kWorkedBy}});
}

int startBulkRun(UnitOfWork& uow, BulkRun& run, const QList<int>& garages,
                 const QList<double>& values) {
    // The key is taken before the header insert so the PAKET_GAR rows below can carry it.
    run.kod = uow.newKod(QStringLiteral("PAKET"));
    uow.exec(QStringLiteral("insert into PAKET (KOD, VID, TIPRES, SROK, SUM_PL, TIP_PL, NAZN, "
                            "KOD_USR, FIO, DATN) values (:KOD, :VID, :TIPRES, :SROK, :SUM_PL, "
                            ":TIP_PL, :NAZN, :KOD_USR, :FIO, :DATN)"),
             {{QStringLiteral("KOD"), run.kod},
              {QStringLiteral("VID"), int(run.kind)},
              {QStringLiteral("TIPRES"), run.tipres},
              {QStringLiteral("SROK"), run.srok.isValid() ? QVariant(run.srok) : QVariant()},
              {QStringLiteral("SUM_PL"), run.amount},
              {QStringLiteral("TIP_PL"), run.method},
              {QStringLiteral("NAZN"), run.text},
              {QStringLiteral("KOD_USR"), run.kodUsr},
              {QStringLiteral("FIO"), run.fio},
              {QStringLiteral("DATN"), run.started}});
    // One statement for every garage: a run of thousands starts in moments.
    fb::Statement insert(uow.transaction(),
                         QStringLiteral("insert into PAKET_GAR (KOD_PAKET, NPP, KOD_GAR, NOVPOK) "
                                        "values (:KOD_PAKET, :NPP, :KOD_GAR, :NOVPOK)"));
    // KOD_PAKET is bound once before the loop; each row rebinds only NPP, KOD_GAR and NOVPOK.
    insert.bind(QStringLiteral("KOD_PAKET"), run.kod);
    // NPP counts from 1 in list order, the order bulkGaragesLeft returns.
    for (int i = 0; i < garages.size(); ++i) {
        insert.bind(QStringLiteral("NPP"), i + 1).bind(QStringLiteral("KOD_GAR"), garages[i]);
        // A garage past the end of values gets a null NOVPOK, which bulkGarageValues skips.
        // Example: three garages with two values leave the third null.
        insert.bind(QStringLiteral("NOVPOK"), i < values.size() ? QVariant(values[i]) : QVariant());
        insert.execute();
    }
    // The starting copy marks itself at work at once, so other attached copies are not offered the
    // run.
    markBulkRunWorked(uow, run.kod);
    run.total = int(garages.size());
    run.done = 0;
    return run.kod;
}

void markBulkGarageDone(UnitOfWork& uow, int run, int kodGar, const QString& document,
                        qint64 documentEnd) {
    // The garage's own key as the mark takes it out of bulkGaragesLeft even when the run writes no
    // charge for it.
    mark(uow, run, kodGar, document, documentEnd);
}

void markBulkDocument(UnitOfWork& uow, int run, const QString& document, qint64 documentEnd) {
    mark(uow, run, kDocumentBegun, document, documentEnd);
}

void closeBulkRun(UnitOfWork& uow, int run) {
    mark(uow, run, kRunEnded, {}, 0);
}

// Only done stays 0 here; the caller learns it from bulkGaragesLeft.
std::optional<BulkRun> openBulkRun(UnitOfWork& uow, BulkKind kind, int tipres) {
    const RowSet rows =
        uow.select(QLatin1String(kOpenRunSql),
                   {{QStringLiteral("VID"), int(kind)}, {QStringLiteral("TIPRES"), tipres}});
    if (rows.rowCount() == 0)
        return std::nullopt;
    BulkRun run;
    run.kod = rows.value(0, "KOD").toInt();
    run.kind = BulkKind(rows.value(0, "VID").toInt());
    run.tipres = rows.value(0, "TIPRES").toInt();
    run.srok = rows.value(0, "SROK").toDateTime();
    run.amount = rows.value(0, "SUM_PL").toDouble();
    run.method = rows.value(0, "TIP_PL").toInt();
    run.text = rows.value(0, "NAZN").toString();
    run.kodUsr = rows.value(0, "KOD_USR").toInt();
    run.fio = rows.value(0, "FIO").toString();
    run.started = rows.value(0, "DATN").toDateTime();
    run.total = rows.value(0, "VSEGO").toInt();
    const RowSet docs =
        uow.select(QLatin1String(kDocumentsSql), {{QStringLiteral("KOD_PAKET"), run.kod}});
    for (int r = 0; r < docs.rowCount(); ++r)
        run.documents.append({docs.value(r, "PUT").toString(), docs.value(r, "RAZMER").toLongLong(),
                              docs.value(r, "GARAZHEY").toInt()});
    return run;
}

// A garage counts as done once a NACHISL or NACHISL_RES row carries this run's key for it, or once
// PAKET_GOT holds its key for this run.
QList<int> bulkGaragesLeft(UnitOfWork& uow, int run) {
    const RowSet rows = uow.select(
        QStringLiteral(
            "select g.KOD_GAR from PAKET_GAR g where g.KOD_PAKET = :KOD_PAKET "
            "and not exists (select 1 from NACHISL n where n.KOD_GAR = g.KOD_GAR and "
            "n.KOD_PAKET = g.KOD_PAKET) "
            "and not exists (select 1 from NACHISL_RES r where r.KOD_GAR = g.KOD_GAR and "
            "r.KOD_PAKET = g.KOD_PAKET) "
            "and not exists (select 1 from PAKET_GOT d where d.KOD_PAKET = g.KOD_PAKET and "
            "d.KOD_GAR = g.KOD_GAR) order by g.NPP"),
        {{QStringLiteral("KOD_PAKET"), run}});
    QList<int> out;
    out.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.value(r, 0).toInt();
    return out;
}

QHash<int, double> bulkGarageValues(UnitOfWork& uow, int run) {
    const RowSet rows = uow.select(QStringLiteral("select KOD_GAR, NOVPOK from PAKET_GAR where "
                                                  "KOD_PAKET = :KOD_PAKET and NOVPOK is not null"),
                                   {{QStringLiteral("KOD_PAKET"), run}});
    QHash<int, double> out;
    out.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r)
        out.insert(rows.value(r, 0).toInt(), rows.value(r, 1).toDouble());
    return out;
}
