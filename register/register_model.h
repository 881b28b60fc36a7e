#pragma once
#include <optional>
#include "data/balances.h"
#include "data/row_set.h"
#include "data/row_set_model.h"
#include "register/register_query.h"
#include "register/register_sort.h"

class Progress;
class TDM;

// The register's rows as the grid shows them: TDM::select of the query in force, with the
// calculated texts of the display mode. Throws fb::DbError.
RowSet loadRegister(TDM& dm, const MainSQL& query, Spot spot, Progress* progress = nullptr);

// The register grid's model: the visible columns of registerColumns(), the tone of the
// five debt columns (RowSetModel::ToneRole, from the hidden balance) and the header-click
// sort, kept over re-opens.
class RegisterModel : public RowSetModel {
    Q_OBJECT
  public:
    explicit RegisterModel(QObject* parent = nullptr);

    // New rows in the sort order in force; the view's selection is gone with the old ones.
    void setRows(RowSet rows);
    const RowSet& rows() const { return rowSet(); }

    // A header click on a view column; false when nothing changed. Selected and current
    // rows stay on the same garages.
    bool headerClicked(int column);
    const RegisterSort& sort() const { return sort_; }
    RegisterSort::Direction sortDirection(int column) const;

    std::optional<int> kodAt(int row) const;
    int rowOfKod(int kod) const;  // -1 when absent

    // No numbers on the narrow indicator column at the left.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    RegisterSort sort_;
};
