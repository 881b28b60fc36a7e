#include "cash/cash_journal.h"

#include <QHash>
#include "cash/cash_columns.h"
#include "cash/cash_texts.h"
#include "data/formatting.h"
#include "data/tdm.h"

namespace {
const QString kKod = QStringLiteral("KOD");
}

RowSet loadCashJournal(TDM& dm, const CashJournalQuery& query) {
    RowSet rows = dm.select(query.sql(), query.params());
    const int naznStr = rows.addColumn(QStringLiteral("NaznStr"), QMetaType(QMetaType::QString));
    const int otv = rows.addColumn(QStringLiteral("Otv"), QMetaType(QMetaType::QString));
    // A garage pays many times a month: its payer is looked up once.
    QHash<int, QString> payers;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QVariantMap r = rows.rowMap(row);
        const int tipoper = r.value(QStringLiteral("TIPOPER")).toInt();
        const int kodGar = r.value(QStringLiteral("KOD_GAR")).toInt();
        rows.setValue(
            row, rows.columnNames().at(naznStr),
            journalPurposeText(tipoper, r.value(QStringLiteral("NAZN")),
                               r.value(QStringLiteral("NUMGAR")), r.value(QStringLiteral("SUM_ED")),
                               r.value(QStringLiteral("NAZ"))));
        QString payer;
        if (tipoper == 6) {
            payer = journalPayerText(dm, tipoper, kodGar, r.value(QStringLiteral("KTOOPL")));
        } else {
            auto it = payers.find(kodGar);
            if (it == payers.end())
                it = payers.insert(kodGar, journalPayerText(dm, tipoper, kodGar, QVariant()));
            payer = *it;
        }
        rows.setValue(row, rows.columnNames().at(otv), payer);
    }
    return rows;
}

QString cashTotalText(const RowSet& rows) {
    const QVariant sum = rows.sum(QStringLiteral("SUMMA"));
    return QStringLiteral("Итоговая сумма: ") +
           (sum.isNull() ? QStringLiteral("0") : decimalText(sum.toDouble()));
}

int cashRowTone(const QVariant& summa, const QVariant& beznal) {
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

std::optional<int> CashJournalModel::kodAt(int row) const {
    if (row < 0 || row >= rows().rowCount())
        return std::nullopt;
    const QVariant kod = rows().value(row, kKod);
    return kod.isNull() ? std::nullopt : std::optional<int>(kod.toInt());
}

int CashJournalModel::rowOfKod(int kod) const {
    return rows().findRow(kKod, kod);
}
