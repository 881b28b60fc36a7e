/*
 * Loads the cash journal rows, computes two display columns for each row, and provides the journal
 * grid's model. loadCashJournal runs the query and appends NaznStr and Otv. It reads the payers of
 * every garage paid in the period with one statement through garagePayers. Each row then gets its
 * purpose text from journalPurposeText and its payer either from KTOOPL for type 6 or from that
 * garage map. The model tints rows with cashRowTone and maps grid rows to KOD values and back.
 */
#include "cash/cash_journal.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include "cash/cash_columns.h"
#include "cash/cash_texts.h"
#include "data/formatting.h"
#include "data/tdm.h"

namespace {

const QString kKod = QStringLiteral("KOD");

// "Оплатил" of a garage's payments: its responsible owner, else its newest one (the rule of
// journalPayerText), for every garage that paid in the period.
QHash<int, QString> garagePayers(TDM& dm, const JournalPeriod& period) {
    // The loop depends on the rows being ordered by KOD_GAR, then newest acquisition first. For a
    // garage with owners A (newest, not responsible), B (responsible) and C, A is stored first, B
    // replaces it and locks the garage, and C is skipped. With no responsible owner, A stays.
    const RowSet owners = dm.select(journalOwnersSql(), {{QStringLiteral("D1"), period.d1()},
                                                         {QStringLiteral("D2"), period.d2()}});
    QHash<int, QString> payers;
    QSet<int> responsible;
    for (int row = 0; row < owners.rowCount(); ++row) {
        const int kodGar = owners.value(row, QStringLiteral("KOD_GAR")).toInt();
        const QVariant otv = owners.value(row, QStringLiteral("OTV"));
        // A null OTV counts as not responsible.
        const bool isResponsible = !otv.isNull() && otv.toInt() == 1;
        if (responsible.contains(kodGar) || (payers.contains(kodGar) && !isResponsible))
            continue;
        payers.insert(kodGar, owners.value(row, QStringLiteral("FIO")).toString());
        if (isResponsible)
            responsible.insert(kodGar);
    }
    return payers;
}

}  // namespace

RowSet loadCashJournal(TDM& dm, const CashJournalQuery& query) {
    RowSet rows = dm.select(query.sql(), query.params());
    // addColumn returns the new column's index; the name is read back so setValue can address the
    // column by name.
    const QString naznStr = rows.columnNames().at(
        rows.addColumn(QStringLiteral("NaznStr"), QMetaType(QMetaType::QString)));
    const QString otv =
        rows.columnNames().at(rows.addColumn(QStringLiteral("Otv"), QMetaType(QMetaType::QString)));
    const QHash<int, QString> payers = garagePayers(dm, query.period);
    // Column indexes are looked up once, outside the row loop.
    const auto col = [&rows](const char* name) { return rows.columnIndex(QLatin1String(name)); };
    const int tipoperCol = col("TIPOPER"), naznCol = col("NAZN"), numgarCol = col("NUMGAR"),
              sumEdCol = col("SUM_ED"), nazCol = col("NAZ"), ktooplCol = col("KTOOPL"),
              kodGarCol = col("KOD_GAR");
    for (int row = 0; row < rows.rowCount(); ++row) {
        const int tipoper = rows.value(row, tipoperCol).toInt();
        rows.setValue(
            row, naznStr,
            journalPurposeText(tipoper, rows.value(row, naznCol), rows.value(row, numgarCol),
                               rows.value(row, sumEdCol), rows.value(row, nazCol)));
        const QVariant ktoopl = rows.value(row, ktooplCol);
        // A garage missing from the map gets an empty string, QHash::value's default.
        rows.setValue(row, otv,
                      tipoper == 6 ? (ktoopl.isNull() ? QString() : ktoopl.toString())
                                   : payers.value(rows.value(row, kodGarCol).toInt()));
    }
    return rows;
}

double moneyTotal(double sum) {
    // Rounds to six decimals to drop floating-point noise; for example, 0.1+0.2
    // (0.30000000000000004) becomes 0.3.
    return std::round(sum * 1e6) / 1e6;
}

QString cashTotalText(const RowSet& rows) {
    // A null sum is treated as 0 in the text.
    const QVariant sum = rows.sum(QStringLiteral("SUMMA"));
    return QStringLiteral("Итоговая сумма: ") +
           groupedMoneyText(sum.isNull() ? 0.0 : sum.toDouble());
}

int cashRowTone(const QVariant& summa, const QVariant& beznal) {
    // The expense test comes first, so a cash expense (SUMMA -5, BEZNAL 0) gives -1. A null or
    // non-zero BEZNAL on income gives 0.
    if (!summa.isNull() && summa.toDouble() < 0)
        return -1;
    if (!beznal.isNull() && beznal.toInt() == 0)
        return 1;
    return 0;
}

CashJournalModel::CashJournalModel(QObject* parent) : RowSetModel(cashJournalColumns(), parent) {
    setToneOf([](const RowSet& rows, int row, int) {
        return cashRowTone(rows.value(row, QStringLiteral("SUMMA")),
                           rows.value(row, QStringLiteral("BEZNAL")));
    });
}

QVariant CashJournalModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Blanks the vertical header text, so rows show no numbers.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QVariant();
    return RowSetModel::headerData(section, orientation, role);
}

std::optional<int> CashJournalModel::kodAt(int row) const {
    // An out-of-range row or a null KOD both give an empty optional.
    if (row < 0 || row >= rows().rowCount())
        return std::nullopt;
    const QVariant kod = rows().value(row, kKod);
    return kod.isNull() ? std::nullopt : std::optional<int>(kod.toInt());
}

int CashJournalModel::rowOfKod(int kod) const {
    return rows().findRow(kKod, kod);
}
