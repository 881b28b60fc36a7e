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

// Tone of a journal row: red (-1) for an expense, which wins over green (+1) for cash.
int cashRowTone(const QVariant& summa, const QVariant& beznal);

// The journal grid's model: its columns, the row tones and the title-click sort, which
// stays in force when the journal is re-opened.
class CashJournalModel : public RowSetModel {
    Q_OBJECT
  public:
    explicit CashJournalModel(QObject* parent = nullptr);

    void setRows(RowSet rows) { setRowSet(std::move(rows), true); }
    const RowSet& rows() const { return rowSet(); }

    std::optional<int> kodAt(int row) const;
    int rowOfKod(int kod) const;  // -1 when absent
};
