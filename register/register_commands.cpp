/*
 * Carries out the register tab's commands against the database. registerRead, loadRegisterFilters
 * and totalArea run inside guarded, which turns a database failure into the returned result. The
 * streamed read is assembled here for a worker: the connection, an optional search-set fill, the
 * query, its count and a per-batch step that computes the display texts. Deleting a garage goes
 * through a confirmation and removes its dependants before the garage row.
 */
#include "register/register_commands.h"

#include "core/guarded.h"
#include "core/prompter.h"
#include "core/session.h"
#include "data/balances.h"
#include "data/datasets.h"
#include "data/formatting.h"
#include "data/tdm.h"
#include "register/register_model.h"
#include "register/register_texts.h"

Result<StreamedRead> registerRead(Session& session, const MainSQL& query, const QString& fillSql) {
    return guarded([&] {
        StreamedRead read;
        read.connection = session.tdm.connectionParams();
        // When no criterion needs the search set, no fill step is attached and the read runs the
        // query alone.
        if (!fillSql.isEmpty())
            read.prepare = [fillSql](UnitOfWork& uow) { fillSearchSet(uow, fillSql); };
        read.sql = query.sql;
        read.params = query.params;
        read.countSql = query.countSql;
        // Mode and prices are captured by value now, so every batch is finished with the values in
        // force when the read was set up.
        read.finish = [spot = session.spot, prices = session.tdm.prices()](RowSet& batch,
                                                                           int firstNumber) {
            computeRegisterTexts(batch, spot, prices, firstNumber);
        };
        return read;
    });
}

QString loadingCountText(int done, int expected) {
    // qMax keeps the total from falling below the count done: 5 done of an expected 3 reads "5 из
    // 5".
    return QStringLiteral("Загружено %1 из %2")
        .arg(groupedCountText(done), groupedCountText(qMax(done, expected)));
}

Result<RegisterFilterNames> loadRegisterFilters(Session& session) {
    return guarded([&] {
        return RegisterFilterNames{buildingTypeNames(session.tdm), benefitNames(session.tdm)};
    });
}

void deleteGarageCascade(UnitOfWork& uow, int kod) {
    // Dependants first: there are no foreign keys, so the order is the only guarantee
    // that nothing of the garage is left behind.
    static const char* const dependants[] = {"VLAD",   "PROP",        "AVTO",  "NACHISL",
                                             "PEREPL", "NACHISL_RES", "PLATEZ"};
    const QVariantMap params{{QStringLiteral("KOD_GAR"), kod}};
    for (const char* table : dependants)
        uow.exec(QStringLiteral("delete from %1 where KOD_GAR=:KOD_GAR").arg(QLatin1String(table)),
                 params);
    uow.remove(ds::Gar(), kod);
}

Change deleteFocusedGarage(Session& session, std::optional<int> focusedKod) {
    return confirmedDelete(session, Right::ZG, focusedKod, deleteGarageCascade);
}

Outcome checkBulkCharge(const Prv& prv, int selectedCount) {
    // A refused right wins over an empty selection, so a user without ZK never sees the selection
    // hint.
    const Outcome refused = checkRight(prv, Right::ZK, editLevel(Right::ZK));
    if (refused.hasMessage())
        return refused;
    if (selectedCount <= 0)
        return Outcome::information(QString::fromUtf8(kChooseRows));
    return Outcome::ok();
}

QString totalAreaText(TDM& dm) {
    // Sums over every GAR row, so the selection and the search in force play no part.
    const QVariant sm = dm.scalar(QStringLiteral("SELECT SUM(DLINA*SHIR) as SM FROM GAR"));
    return QStringLiteral("Общая площадь гаражей: ") + decimalText(sm) + QStringLiteral(" кв.м.");
}

Outcome totalArea(Session& session) {
    return guarded([&] { return Outcome::information(totalAreaText(session.tdm)); });
}

QString garageCountText(int count) {
    return QStringLiteral("Гаражей в выборке: ") + QString::number(count);
}
