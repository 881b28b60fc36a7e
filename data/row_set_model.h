#pragma once
#include <QAbstractTableModel>
#include <QVector>
#include <functional>
#include "data/row_set.h"

// Table model over a RowSet showing chosen columns. Qt Core only: colours are left to the
// widget layer, which maps ToneRole to its own palette.
class RowSetModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Role {
        // 0 plain, -1 debt (drawn red), +1 overpayment (drawn green); text colour only.
        ToneRole = Qt::UserRole + 1,
        // true for a row drawn on a light grey background with black text (a former owner).
        GreyRole,
    };

    struct Column {
        QString field;  // column of the row set shown
        QString title;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        QString sortField = {};  // what a title click orders by; empty: the field itself
        // How the cell reads (money, units); none: displayText.
        QString (*format)(const QVariant&) = nullptr;

        QString orderedBy() const { return sortField.isEmpty() ? field : sortField; }
    };

    // Tone of a cell: row is a position in the current order, column a view column.
    using ToneFn = std::function<int(const RowSet&, int row, int column)>;
    // Whether a whole row is greyed: row is a position in the current order.
    using GreyFn = std::function<bool(const RowSet&, int row)>;

    explicit RowSetModel(QVector<Column> columns = {}, QObject* parent = nullptr);

    void setColumns(QVector<Column> columns);
    const QVector<Column>& columns() const { return columns_; }
    void setToneOf(ToneFn toneOf) { toneOf_ = std::move(toneOf); }
    void setGreyOf(GreyFn greyOf) { greyOf_ = std::move(greyOf); }

    // Replaces the rows. With keepOrder the order chosen by the user stays in force on the
    // new rows (a refreshed list keeps its sort), unless the new set brings its own.
    void setRowSet(RowSet rows, bool keepOrder = true);
    const RowSet& rowSet() const { return rows_; }
    // Appends a later batch of the same statement's rows (same columns): rows already
    // shown keep their places, so the view's cursor and selection stay where they are (in
    // fetch order; a sorted set is shown anew).
    void appendRowSet(const RowSet& more);

    // Title click: toggles the sort on that column's field. False (nothing changes) when
    // the field cannot be sorted.
    bool sortByColumn(int viewColumn);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Text shown for a value: numbers in the locale's general format without grouping,
    // dates in its short format (with hh:mm when the time is not midnight), null as "".
    static QString displayText(const QVariant& v);

  protected:
    // Re-orders the rows in place through sort(rows); selections follow their rows, so
    // the chosen row stays chosen.
    void resort(const std::function<void(RowSet&)>& sort);

  private:
    QVector<Column> columns_;
    QVector<int> sourceColumns_;  // view column -> row set column, -1 when absent
    RowSet rows_;
    ToneFn toneOf_;
    GreyFn greyOf_;
    void mapColumns();
};
