/*
 * Presents a RowSet to Qt views. columns_ chooses which row-set columns show and how, and
 * sourceColumns_ maps each view column to its row-set column. Each change of rows or columns
 * remaps through mapColumns between the model's reset or insert signals. Sorting goes through
 * resort, which re-orders the RowSet in place and carries persistent indexes across by fetch
 * position.
 */
#include "data/row_set_model.h"
#include "data/balances.h"
#include "data/formatting.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

RowSetModel::RowSetModel(QVector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {
    // rows_ is still empty here, so every column maps to -1 until setRowSet brings a set.
    mapColumns();
}

void RowSetModel::setColumns(QVector<Column> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    mapColumns();
    endResetModel();
}

void RowSetModel::mapColumns() {
    sourceColumns_.clear();
    for (const auto& c : columns_)
        sourceColumns_.append(rows_.columnIndex(c.field));
}

void RowSetModel::setRowSet(RowSet rows, bool keepOrder) {
    beginResetModel();
    // The old index name is read before the move. Only an index order carries over; an order made
    // by sortByKeys on the old set is lost.
    const QString order = rows_.indexName();
    rows_ = std::move(rows);
    if (keepOrder && !order.isEmpty() && rows_.indexName().isEmpty())
        rows_.setIndex(order);  // a set without that field simply stays in fetch order
    // The new set may have other columns or other positions, so the map is rebuilt.
    mapColumns();
    endResetModel();
}

void RowSetModel::appendRowSet(const RowSet& more) {
    if (more.rowCount() == 0)
        return;
    if (!rows_.sortKeys().isEmpty() || !rows_.indexName().isEmpty()) {
        // An ordered set places new rows among the old ones: the view starts afresh.
        beginResetModel();
        rows_.appendRows(more);
        endResetModel();
        return;
    }
    // New rows go after the last, so 100 rows plus 50 more announce rows 100..149.
    beginInsertRows(QModelIndex(), rows_.rowCount(), rows_.rowCount() + more.rowCount() - 1);
    rows_.appendRows(more);
    endInsertRows();
}

bool RowSetModel::sortByColumn(int viewColumn) {
    if (viewColumn < 0 || viewColumn >= columns_.size())
        return false;
    const QString field = columns_[viewColumn].orderedBy();
    if (!rows_.canSortBy(field))
        return false;
    // canSortBy and sortCustom both check the same exact field name, so after the check above the
    // sort always changes the order.
    resort([&](RowSet& rows) { rows.sortCustom(field); });
    return true;
}

void RowSetModel::resort(const std::function<void(RowSet&)>& sort) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QVector<int> ids;
    for (const auto& ix : before)
        ids.append(rows_.rowId(ix.row()));
    sort(rows_);
    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i)
        after.append(index(rows_.rowOfId(ids[i]), before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int RowSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_.rowCount();
}

int RowSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant RowSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.rowCount() || index.column() >= columns_.size())
        return QVariant();
    // An entry of -1 (a field the set lacks) makes value() return a null, which displays as empty
    // text.
    const int col = sourceColumns_[index.column()];
    switch (role) {
        case Qt::DisplayRole: {
            const QVariant v = rows_.value(index.row(), col);
            const auto format = columns_[index.column()].format;
            return format ? format(v) : displayText(v);
        }
        case Qt::EditRole:
            return rows_.value(index.row(), col);
        case Qt::TextAlignmentRole:
            return int(columns_[index.column()].alignment);
        case ToneRole:
            // Without a tone or grey function, cells are plain (0) and rows are not greyed.
            return toneOf_ ? toneOf_(rows_, index.row(), index.column()) : 0;
        case GreyRole:
            return greyOf_ ? greyOf_(rows_, index.row()) : false;
        default:
            return QVariant();
    }
}

QVariant RowSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return columns_[section].title;
    return QVariant();
}

Qt::ItemFlags RowSetModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QString RowSetModel::displayText(const QVariant& v) {
    return valueText(v);
}
