#include "billing/billing_query.h"

#include "data/datasets.h"
#include "data/fb/statement.h"
#include "data/unit_of_work.h"

double garageArea(UnitOfWork& uow, int kodGar) {
    const RowSet rows = uow.select(QStringLiteral("select DLINA, SHIR from GAR where KOD=:KOD"),
                                   {{QStringLiteral("KOD"), kodGar}});
    if (rows.rowCount() == 0)
        return 0;
    return rows.value(0, QStringLiteral("DLINA")).toDouble() *
           rows.value(0, QStringLiteral("SHIR")).toDouble();
}

QVariant standardArea(UnitOfWork& uow) {
    return uow.scalar(QStringLiteral("select SPLOS from SETT where KOD=1"));
}

void removeChargesWithPayments(UnitOfWork& uow, const QList<int>& kods) {
    for (int kod : kods) {
        uow.exec(QStringLiteral("delete from PLATEZ where TIPOPER=1 and KOD_NACH=:KOD"),
                 {{QStringLiteral("KOD"), kod}});
        uow.remove(ds::Nachis(), kod);
    }
}
