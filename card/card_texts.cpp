/*
 * Produces the card's display texts: the calculated columns added to owner and pass rows, and the
 * strings of the debt panel. A balance is settled before a negative one becomes a positive debt.
 * In currency mode a resource's debt is multiplied by the current price of its code.
 */
#include "card/card_texts.h"

#include "data/balances.h"
#include "data/formatting.h"
#include "data/resources.h"
#include "data/row_set.h"
#include "data/tdm.h"

QString ownerShareText(const QVariant& dola1, const QVariant& dola2) {
    // For example, DOLA1 1 and DOLA2 2 give "1/2".
    return decimalText(dola1) + u'/' + decimalText(dola2);
}

QString ownerOtvText(const QVariant& otv) {
    // Only a value of exactly 1 gives the mark; null, 0 and any other value give an empty text.
    return !otv.isNull() && otv.toInt() == 1 ? QStringLiteral("Отв-й") : QString();
}

QString passNumberText(const QVariant& num) {
    return QStringLiteral("Пропуск №") + decimalText(num);
}

namespace {

// Fills a text column computed from each row, adding the column when the rows lack it.
template <class F>
void fillText(RowSet& rows, const QString& column, F text) {
    // The column is added only when missing, so a second call fills the existing column again
    // instead of adding another.
    if (!rows.hasColumn(column))
        rows.addColumn(column, QMetaType::fromType<QString>());
    // Every row is overwritten, including any text it already held.
    for (int row = 0; row < rows.rowCount(); ++row)
        rows.setValue(row, column, text(row));
}

}  // namespace

void addOwnerTexts(RowSet& rows) {
    const auto field = [&rows](int row, const char* name) {
        return rows.value(row, QLatin1String(name));
    };
    fillText(rows, QStringLiteral("Dola"),
             [&](int row) { return ownerShareText(field(row, "DOLA1"), field(row, "DOLA2")); });
    fillText(rows, QStringLiteral("OtvStr"),
             [&](int row) { return ownerOtvText(field(row, "OTV")); });
    fillText(rows, QStringLiteral("DatPrS"),
             [&](int row) { return dateText(field(row, "DATPR")); });
}

void addPassTexts(RowSet& rows) {
    fillText(rows, QStringLiteral("NumStr"),
             [&](int row) { return passNumberText(rows.value(row, QStringLiteral("NUM"))); });
}

double debtOf(double balance) {
    const double settled = settledBalance(balance);
    // A settled balance of -150.5 gives a debt of 150.5, while 0 or +20 give 0.
    return settled < 0 ? -settled : 0.0;
}

DebtPanel debtPanelTexts(double duesBalance, const std::array<double, 4>& unitBalances, Spot spot,
                         const PriceCache& prices) {
    DebtPanel panel;
    panel.dues = groupedMoneyText(debtOf(duesBalance));
    // The i-th unit balance and the i-th panel box both belong to kResources[i].
    for (size_t i = 0; i < kResources.size(); ++i) {
        double debt = debtOf(unitBalances[i]);
        // In currency mode a debt of 12 units at a price of 5 shows as the money text for 60;
        // otherwise it shows as the text for 12 units.
        panel.resources[i] = spot == SpotCurrency
                                 ? groupedMoneyText(debt * prices.forResource(kResources[i].code))
                                 : unitsText(debt);
    }
    return panel;
}
