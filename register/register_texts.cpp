/*
 * Fills the register's calculated columns in a RowSet, adding any that are missing, in one pass
 * over the rows: the dues text, each resource's text in units or in money at the cached price, and
 * the fetch-order number NN.
 */
#include "register/register_texts.h"

#include "data/balances.h"
#include "data/resources.h"
#include "data/row_set.h"
#include "data/tdm.h"

namespace {

void ensureColumn(RowSet& rows, const QString& name, QMetaType type) {
    if (!rows.hasColumn(name))
        rows.addColumn(name, type);
}

// A null balance counts as zero, so a garage without a figure shows a zero balance.
double number(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

}  // namespace

void computeRegisterTexts(RowSet& rows, Spot spot, const PriceCache& prices, int firstNumber) {
    const QString nn = QStringLiteral("NN");
    const QString vznosS = QStringLiteral("VznosS");
    const QMetaType text = QMetaType::fromType<QString>();
    ensureColumn(rows, nn, QMetaType::fromType<int>());
    ensureColumn(rows, vznosS, text);
    for (const ResourceDef& r : kResources)
        ensureColumn(rows, QLatin1String(r.textField), text);
    // By fetch position: NN numbers the rows as they came, whatever order is current.
    for (int id = 0; id < rows.rowCount(); ++id) {
        int row = rows.rowOfId(id);
        rows.setValue(
            row, vznosS,
            balanceText(number(rows.value(row, QStringLiteral("VZNOS"))), Measure::Money));
        for (const ResourceDef& r : kResources) {
            const double v = number(rows.value(row, QLatin1String(r.balanceAlias)));
            // In currency mode the units are priced before formatting: 3.5 units at a cached price
            // of 10 show as money 35.
            rows.setValue(row, QLatin1String(r.textField),
                          spot == SpotCurrency
                              ? balanceText(v * prices.forResource(r.code), Measure::Money)
                              : balanceText(v, Measure::Units));
        }
        row = rows.rowOfId(id);  // a current index on a text column may have moved it
        rows.setValue(row, nn, id + firstNumber);
    }
}
