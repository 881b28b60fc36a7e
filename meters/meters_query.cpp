/*
 * Runs the single-purpose queries of the meter commands. The latest reading is taken by the
 * highest key of the garage's readings of the type. The previous reading is that value or 0. The
 * unit price comes from SPRCEN row KOD=1, in a column chosen per resource.
 */
#include "meters/meters_query.h"

#include "data/resources.h"
#include "data/row_set.h"
#include "data/tdm.h"
#include "data/unit_of_work.h"

std::optional<double> lastReading(UnitOfWork& uow, int kodGar, int tipres) {
    const RowSet rows = uow.select(
        QStringLiteral("select first 1 NOVPOK from NACHISL_RES where KOD_GAR=:KOD_GAR and "
                       "TIPRES=:TIPRES order by KOD desc"),
        {{QStringLiteral("KOD_GAR"), kodGar}, {QStringLiteral("TIPRES"), tipres}});
    // An empty result gives nothing, so callers can tell "no reading" from a reading of 0.
    if (rows.rowCount() == 0)
        return std::nullopt;
    return rows.value(0, 0).toDouble();  // a null NOVPOK reads as 0
}

double previousReading(UnitOfWork& uow, int kodGar, int tipres) {
    return lastReading(uow, kodGar, tipres).value_or(0.0);
}

std::optional<double> storedUnitPrice(TDM& dm, int code) {
    // The column comes from the table of resources, never from input.
    const QVariant price = dm.scalar(QStringLiteral("select %1 from SPRCEN where KOD=1")
                                         .arg(QLatin1String(resourceOf(code).priceField)));
    // A null price and a zero price both mean there is no usable price.
    if (price.isNull() || price.toDouble() == 0)
        return std::nullopt;
    return price.toDouble();
}
