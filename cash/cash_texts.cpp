/*
 * Gives the display texts of one journal row by operation type. For "Назначение": type 1 shows
 * NAZN plus a garage suffix, a resource shows "Оплата", the units and the resource's genitive name
 * plus the suffix, type 6 shows NAZ, and anything else is empty. journalPayerText runs one owners
 * query per call.
 */
#include "cash/cash_texts.h"

#include "data/datasets.h"
#include "data/formatting.h"
#include "data/resources.h"
#include "data/row_set.h"
#include "data/tdm.h"

namespace {
QString textOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}
}  // namespace

QString journalPurposeText(int tipoper, const QVariant& nazn, const QVariant& numgar,
                           const QVariant& sumEd, const QVariant& naz) {
    // The suffix is built for every type but used only by dues and resources.
    const QString garage = QStringLiteral(" / Гараж №") + textOf(numgar);
    if (tipoper == 1)
        return textOf(nazn) + garage;
    if (isResource(tipoper))
        return QStringLiteral("Оплата ") + unitsText(sumEd) + QStringLiteral(" ед. ") +
               QString::fromUtf8(resourceOf(tipoper).genitive) + garage;
    if (tipoper == 6)
        return textOf(naz);
    return QString();
}

QString journalPayerText(TDM& dm, int tipoper, int kodGar, const QVariant& ktoopl) {
    if (tipoper == 6)
        return textOf(ktoopl);
    // The owners in the order the owners list shows them, newest acquisition first.
    const RowSet owners = dm.open(ds::VldTab(), {{QStringLiteral("KOD_GAR"), kodGar}});
    if (owners.rowCount() == 0)
        return QString();
    // With no responsible owner, row 0 is chosen: the newest owner in the list's order.
    int chosen = 0;
    for (int row = 0; row < owners.rowCount(); ++row) {
        const QVariant otv = owners.value(row, QStringLiteral("OTV"));
        if (!otv.isNull() && otv.toInt() == 1) {
            chosen = row;
            break;
        }
    }
    return textOf(owners.value(chosen, QStringLiteral("FIO")));
}
