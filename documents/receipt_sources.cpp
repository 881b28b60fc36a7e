/*
 * Builds the ReceiptRequest that each payment list passes to the receipt printer, reading the
 * payer and the garage number inside guarded so that a failed read becomes a failed Result. Card
 * lists take the garage of the card now open in the session. The journal reads the payment's own
 * garage and payer.
 */
#include "documents/receipt_sources.h"

#include "cash/cash_texts.h"
#include "core/guarded.h"
#include "core/session.h"
#include "data/tdm.h"

namespace {

QString textOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

Result<ReceiptRequest> cardReceiptRequest(Session& session, int paymentKod, int kind) {
    return guarded([&] {
        // The garage is the session's open card, not the payment's own garage column.
        const QVariantMap params{{QStringLiteral("KOD_GAR"), session.kodGar}};
        // The register joins the responsible owner of the lowest key.
        const QVariant fio = session.tdm.scalar(
            QStringLiteral(
                "select first 1 FIO from VLAD where KOD_GAR=:KOD_GAR and OTV=1 order by KOD"),
            params);
        const QVariant numGar =
            session.tdm.scalar(QStringLiteral("select NUMGAR from GAR where KOD=:KOD_GAR"), params);
        return ReceiptRequest{paymentKod, kind, textOf(fio), textOf(numGar)};
    });
}

Result<ReceiptRequest> journalReceiptRequest(Session& session, int paymentKod) {
    return guarded([&] {
        const RowSet rows = session.tdm.select(
            QStringLiteral("select p.TIPOPER, p.KOD_GAR, p.KTOOPL, g.NUMGAR from PLATEZ p\n"
                           "left join GAR g on g.KOD=p.KOD_GAR where p.KOD=:KOD"),
            {{QStringLiteral("KOD"), paymentKod}});
        // A payment that is gone still yields a request, with an empty payer and garage.
        // receiptFill then finds no row and reports it gone.
        if (rows.rowCount() == 0)
            return ReceiptRequest{paymentKod, 0, QString(), QString()};
        const QVariantMap p = rows.rowMap(0);
        // The payer text depends on the operation type and the payment's garage, the same way the
        // journal's "Оплатил" column shows it.
        const QString payer = journalPayerText(
            session.tdm, p.value(QStringLiteral("TIPOPER")).toInt(),
            p.value(QStringLiteral("KOD_GAR")).toInt(), p.value(QStringLiteral("KTOOPL")));
        return ReceiptRequest{paymentKod, 0, payer, textOf(p.value(QStringLiteral("NUMGAR")))};
    });
}
