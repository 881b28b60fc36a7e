#pragma once
#include <QString>
#include <QVariant>
#include <optional>
#include "cash/cash_query.h"
#include "data/row_set.h"
#include "data/row_set_model.h"

class TDM;

// The journal's rows for its query in force, newest first, each with its calculated
// "Назначение" (NaznStr) and "Оплатил" (Otv). Throws fb::DbError.
RowSet loadCashJournal(TDM& dm, const CashJournalQuery& query);

// The first status panel: "Итоговая сумма: " and the net sum of the listed amounts, 0 for
// an empty journal.
QString cashTotalText(const RowSet& rows);

// A sum of money amounts without the last-digit noise of binary fractions (a total of
// -94742.9 is not shown as -94742,8999999999). Amounts are typed with far fewer decimals.
double moneyTotal(double sum);

// Tone of a journal row: red (-1) for an expense, which wins over green (+1) for cash.
int cashRowTone(const QVariant& summa, const QVariant& beznal);

// The journal grid's model: its columns, the row tones and the title-click sort, which
// stays in force when the journal is re-opened.
class CashJournalModel : public RowSetModel {
    Q_OBJECT
  public:
    explicit CashJournalModel(QObject* parent = nullptr);

    // No numbers on the narrow indicator column at the left.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void setRows(RowSet rows) { setRowSet(std::move(rows), true); }
    const RowSet& rows() const { return rowSet(); }

    std::optional<int> kodAt(int row) const;
    int rowOfKod(int kod) const;  // -1 when absent
};
