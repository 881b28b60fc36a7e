#include "data/bulk_runs.h"

#include "data/fb/statement.h"
#include "data/unit_of_work.h"

namespace {

const char kOpenRunSql[] =
    "select first 1 p.KOD, p.VID, p.TIPRES, p.SROK, p.SUM_PL, p.TIP_PL, p.NAZN, p.PUT, p.RAZMER, "
    "p.KOD_USR, p.FIO, p.DATN, "
    "(select count(*) from PAKET_GAR g where g.KOD_PAKET = p.KOD) as VSEGO, "
    "(select count(*) from PAKET_GAR g where g.KOD_PAKET = p.KOD and g.GOTOV = 1) as SDELANO "
    "from PAKET p where p.ZAKR = 0 and (:VID = 0 or (p.VID = :VID and "
    "(:TIPRES = 0 or p.TIPRES = :TIPRES))) order by p.KOD";

}  // namespace

int startBulkRun(UnitOfWork& uow, BulkRun& run, const QList<int>& garages) {
    run.kod = uow.newKod(QStringLiteral("PAKET"));
    uow.exec(QStringLiteral("insert into PAKET (KOD, VID, TIPRES, SROK, SUM_PL, TIP_PL, NAZN, "
                            "PUT, KOD_USR, FIO, DATN, ZAKR) values (:KOD, :VID, :TIPRES, "
                            ":SROK, :SUM_PL, :TIP_PL, :NAZN, :PUT, :KOD_USR, :FIO, :DATN, 0)"),
             {{QStringLiteral("KOD"), run.kod},
              {QStringLiteral("VID"), int(run.kind)},
              {QStringLiteral("TIPRES"), run.tipres},
              {QStringLiteral("SROK"), run.srok.isValid() ? QVariant(run.srok) : QVariant()},
              {QStringLiteral("SUM_PL"), run.amount},
              {QStringLiteral("TIP_PL"), run.method},
              {QStringLiteral("NAZN"), run.text},
              {QStringLiteral("PUT"), run.file},
              {QStringLiteral("KOD_USR"), run.kodUsr},
              {QStringLiteral("FIO"), run.fio},
              {QStringLiteral("DATN"), run.started}});
    // One statement for every garage: a run of thousands starts in moments.
    fb::Statement insert(uow.transaction(),
                         QStringLiteral("insert into PAKET_GAR (KOD_PAKET, NPP, KOD_GAR, GOTOV) "
                                        "values (:KOD_PAKET, :NPP, :KOD_GAR, 0)"));
    insert.bind(QStringLiteral("KOD_PAKET"), run.kod);
    for (int i = 0; i < garages.size(); ++i) {
        insert.bind(QStringLiteral("NPP"), i + 1).bind(QStringLiteral("KOD_GAR"), garages[i]);
        insert.execute();
    }
    run.total = int(garages.size());
    run.done = 0;
    return run.kod;
}

void markBulkGarageDone(UnitOfWork& uow, int run, int kodGar) {
    uow.exec(QStringLiteral("update PAKET_GAR set GOTOV = 1 where KOD_PAKET = :KOD_PAKET and "
                            "KOD_GAR = :KOD_GAR"),
             {{QStringLiteral("KOD_PAKET"), run}, {QStringLiteral("KOD_GAR"), kodGar}});
}

void closeBulkRun(UnitOfWork& uow, int run) {
    uow.exec(QStringLiteral("update PAKET set ZAKR = 1 where KOD = :KOD"),
             {{QStringLiteral("KOD"), run}});
}

void setBulkRunFile(UnitOfWork& uow, int run, const QString& file, qint64 fileEnd) {
    uow.exec(QStringLiteral("update PAKET set PUT = :PUT, RAZMER = :RAZMER where KOD = :KOD"),
             {{QStringLiteral("KOD"), run},
              {QStringLiteral("PUT"), file},
              {QStringLiteral("RAZMER"), fileEnd}});
}

std::optional<BulkRun> openBulkRun(UnitOfWork& uow, std::optional<BulkKind> kind, int tipres) {
    const RowSet rows = uow.select(
        QLatin1String(kOpenRunSql),
        {{QStringLiteral("VID"), kind ? int(*kind) : 0}, {QStringLiteral("TIPRES"), tipres}});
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
    run.file = rows.value(0, "PUT").toString();
    run.fileEnd = rows.value(0, "RAZMER").toLongLong();
    run.kodUsr = rows.value(0, "KOD_USR").toInt();
    run.fio = rows.value(0, "FIO").toString();
    run.started = rows.value(0, "DATN").toDateTime();
    run.total = rows.value(0, "VSEGO").toInt();
    run.done = rows.value(0, "SDELANO").toInt();
    return run;
}

QList<int> bulkGaragesLeft(UnitOfWork& uow, int run) {
    const RowSet rows = uow.select(QStringLiteral("select KOD_GAR from PAKET_GAR where "
                                                  "KOD_PAKET = :KOD_PAKET and GOTOV = 0 "
                                                  "order by NPP"),
                                   {{QStringLiteral("KOD_PAKET"), run}});
    QList<int> out;
    out.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.value(r, 0).toInt();
    return out;
}
