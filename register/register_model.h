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

    // A read in batches: the first batch replaces the rows, later ones are appended in the
    // order they came, and the sort in force is applied once the last has arrived (a sort
    // asked for meanwhile waits for it too). The view keeps its cursor and selection.
    void beginRead(RowSet firstBatch);
    void appendRead(const RowSet& batch);
    void endRead();
    bool reading() const { return reading_; }
    const RowSet& rows() const { return rowSet(); }

    // A header click on a view column; false when nothing changed. Selected and current
    // rows stay on the same garages. While a read is on, only the choice is kept.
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
    bool reading_ = false;
};
