/*
 * Statements behind the dues commands: a garage's area, the standard area from settings, the
 * garages that already hold a given charge, and the removal of charges together with their
 * payments. Each one runs parameterised SQL on a UnitOfWork the caller opened.
 */
#include "billing/billing_query.h"

#include "data/datasets.h"
#include "data/fb/statement.h"
#include "data/unit_of_work.h"

double garageArea(UnitOfWork& uow, int kodGar) {
    const RowSet rows = uow.select(QStringLiteral("select DLINA, SHIR from GAR where KOD=:KOD"),
                                   {{QStringLiteral("KOD"), kodGar}});
    // An unknown garage gives area 0, just as a null dimension does.
    if (rows.rowCount() == 0)
        return 0;
    return rows.value(0, QStringLiteral("DLINA")).toDouble() *
           rows.value(0, QStringLiteral("SHIR")).toDouble();
}

QVariant standardArea(UnitOfWork& uow) {
    return uow.scalar(QStringLiteral("select SPLOS from SETT where KOD=1"));
}

QSet<int> garagesHoldingCharge(UnitOfWork& uow, const QString& nazn, const QDate& srok) {
    QString sql = QStringLiteral(
        "select distinct n.KOD_GAR from NACHISL n join GAR g on g.KOD=n.KOD_GAR "
        "where coalesce(n.NAZN, '')=:NAZN and ");
    // A null purpose is sent as an empty string, matching coalesce(NAZN, '') on the stored side.
    QVariantMap params{{QStringLiteral("NAZN"), nazn.isNull() ? QStringLiteral("") : nazn}};
    if (srok.isValid()) {
        // A half-open day range. For srok 12.12.2026 it takes SROK from 12.12.2026 00:00 up to,
        // but not including, 13.12.2026 00:00.
        sql += QStringLiteral("n.SROK>=:DAY and n.SROK<:NEXT_DAY");
        params.insert(QStringLiteral("DAY"), QDateTime(srok, QTime(0, 0)));
        params.insert(QStringLiteral("NEXT_DAY"), QDateTime(srok.addDays(1), QTime(0, 0)));
    } else {
        sql += QStringLiteral("n.SROK is null");
    }
    const RowSet rows = uow.select(sql, params);
    QSet<int> out;
    for (int row = 0; row < rows.rowCount(); ++row)
        out.insert(rows.value(row, QStringLiteral("KOD_GAR")).toInt());
    return out;
}

void removeChargesWithPayments(UnitOfWork& uow, const QList<int>& kods) {
    for (int kod : kods) {
        // The charge's TIPOPER=1 payments are deleted before the charge row itself.
        uow.exec(QStringLiteral("delete from PLATEZ where TIPOPER=1 and KOD_NACH=:KOD"),
                 {{QStringLiteral("KOD"), kod}});
        uow.remove(ds::Nachis(), kod);
    }
}
