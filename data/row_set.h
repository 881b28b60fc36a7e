#pragma once
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

// Kinds of values that compare with each other; values of different kinds order by kind.
enum class ValueKind { Null, Signed, Unsigned, Real, Text, Date, DateTime, Time, Other };
ValueKind valueKind(int typeId);

// An in-memory copy of a query's rows: columns by name, rows of variants, optional
// in-memory indexes that re-order the rows. Plays the role of the client dataset under
// the register, the cash journal and the meter report.
//
// Texts sort in Russian order (data/collation.h); rows equal on the sort keep fetch order.
// Row numbers given to and returned by every method are positions in the current order
// (the current index's order, or fetch order when there is none).
class RowSet {
  public:
    RowSet() = default;

    // Columns. Types drive sorting and what may be sorted at all (see sortCustom).
    int addColumn(const QString& name, QMetaType type = QMetaType());
    int columnCount() const { return int(names_.size()); }
    const QStringList& columnNames() const { return names_; }
    QMetaType columnType(int col) const { return types_.value(col); }
    int columnIndex(const QString& name) const;  // exact match first, then case-insensitive; -1
    bool hasColumn(const QString& name) const { return columnIndex(name) >= 0; }

    // Rows.
    int rowCount() const { return int(rows_.size()); }
    // Missing trailing values become null. While an index is current the new row takes its
    // place in that order.
    void appendRow(QVector<QVariant> values);
    void clearRows();
    // The rows of more, whose columns are these in the same order (a later batch of the
    // same statement), appended as appendRow would.
    void appendRows(const RowSet& more);
    QVariant value(int row, int col) const;
    QVariant value(int row, const QString& name) const;
    // While an index is current on that column the row moves to its place in the order.
    void setValue(int row, const QString& name, const QVariant& v);
    QVariantMap rowMap(int row) const;
    // Fetch position of the row now at position row, and back (-1 when out of range).
    // Lets a view keep its selection on the same row across a re-sort.
    int rowId(int row) const { return row < 0 || row >= rowCount() ? -1 : physical(row); }
    int rowOfId(int id) const;
    // Position of the first row whose column equals v (QVariant comparison), or -1.
    int findRow(const QString& name, const QVariant& v) const;

    // Sum of a numeric column over all rows; null values count as nothing. Null when the
    // set is empty or every value is null.
    QVariant sum(const QString& name) const;

    // In-memory indexes named FIELD__IdxA (ascending) and FIELD__IdxD (descending).
    QString indexName() const { return indexName_; }
    QStringList indexNames() const;
    // The column sort toggle on a sort field (a list's column table says which field orders
    // a shown column: the integer garage number under "№ гар.", ...). First call on a field
    // sorts ascending, the next one descending, then ascending again. Returns false (order
    // unchanged) for an unknown field or one that cannot be ordered (binary, list, map,
    // user types).
    bool sortCustom(const QString& sortField);
    // Whether sortCustom(sortField) would re-order the set.
    bool canSortBy(const QString& sortField) const;
    // Index of the given name (creating it when absent) becomes current; used by the
    // toggle and by callers that restore a remembered order.
    bool setIndex(const QString& indexName);
    void clearIndex();  // back to fetch order
    // Multi-key order: the first key decides, each further key breaks the ties of the ones
    // before it, and rows equal on every key keep fetch order. Replaces any current index
    // (indexName() becomes empty); an empty list goes back to fetch order. Returns false
    // (order unchanged) when a key names no column or one that cannot be ordered.
    bool sortByKeys(const QVector<QPair<QString, bool /*descending*/>>& keys);
    QVector<QPair<QString, bool>> sortKeys() const;  // as last given to sortByKeys

  private:
    struct Index {
        QString name;
        int column;
        bool descending;
    };
    struct Key {
        int column;
        bool descending;
    };
    struct TextKeys;
    bool orderable(int col) const;
    int compareCells(int col, int a, int b, const TextKeys* keys) const;  // fetch positions
    // By ix, else by the sort keys; keys (optional) speed up the text comparisons.
    bool rowLess(const Index* ix, int a, int b, const TextKeys* keys = nullptr) const;
    bool ordered() const { return currentIndex() || !keys_.isEmpty(); }
    const Index* currentIndex() const;
    void placeRow(int id);  // inserts fetch position id into order_
    void applyOrder();
    int physical(int row) const { return order_.isEmpty() ? row : order_.value(row, -1); }

    QStringList names_;
    QVector<QMetaType> types_;
    QVector<QVector<QVariant>> rows_;  // fetch order
    QVector<int> order_;               // position -> index into rows_; empty = fetch order
    QVector<Index> indexes_;
    QString indexName_;
    QVector<Key> keys_;  // sortByKeys order; empty while an index (or fetch order) rules
};
