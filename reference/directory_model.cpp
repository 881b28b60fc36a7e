/*
 * Keeps a directory's entries in memory for a one-column table view and writes each edited name
 * through the writer. setRows replaces the whole list from a RowSet. appendNew adds a row with key
 * 0 and no text. setData marks an edited row pending and tries to write it at once. writePending
 * retries a row that is still pending and takes over the key the writer returns, so a new row is
 * inserted once and renamed after that.
 */
#include "reference/directory_model.h"

DirectoryModel::DirectoryModel(QObject* parent) : QAbstractTableModel(parent) {}

void DirectoryModel::setRows(const RowSet& rows) {
    beginResetModel();
    rows_.clear();
    // Each loaded entry takes its key and name from KOD and NAZV and starts with nothing pending.
    for (int r = 0; r < rows.rowCount(); ++r)
        rows_.push_back({rows.value(r, QStringLiteral("KOD")).toInt(),
                         rows.value(r, QStringLiteral("NAZV")).toString(), false});
    endResetModel();
}

int DirectoryModel::appendNew() {
    const int row = int(rows_.size());
    beginInsertRows({}, row, row);
    // A default Entry has key 0, an empty name and pending false, so writePending skips it until
    // text is typed into it.
    rows_.push_back({});
    endInsertRows();
    return row;
}

void DirectoryModel::removeRowAt(int row) {
    if (row < 0 || row >= rows_.size())
        return;
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    endRemoveRows();
}

int DirectoryModel::kodAt(int row) const {
    return row >= 0 && row < rows_.size() ? rows_[row].kod : 0;
}

QString DirectoryModel::nameAt(int row) const {
    return row >= 0 && row < rows_.size() ? rows_[row].name : QString();
}

bool DirectoryModel::writePending(int row) {
    // A row out of range, such as -1 when the grid has no current row, or a row with nothing
    // pending, counts as done, so callers can pass any row.
    if (row < 0 || row >= rows_.size() || !rows_[row].pending)
        return true;
    Entry& e = rows_[row];
    // With no writer set the write counts as failed, and the row stays pending with the text as
    // typed.
    const std::optional<int> kod = writer_ ? writer_(e.kod, e.name) : std::nullopt;
    if (!kod)
        return false;
    // A new row takes the key it was given. For example, a row typed with key 0 that the writer
    // stores as 17 is renamed later through writer(17, name) and not inserted a second time.
    e.kod = *kod;
    e.pending = false;
    return true;
}

int DirectoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int DirectoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant DirectoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return rows_[index.row()].name;
    return {};
}

QVariant DirectoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return QStringLiteral("Название");
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DirectoryModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_ && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DirectoryModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!editable_ || role != Qt::EditRole || !index.isValid() || index.row() >= rows_.size())
        return false;
    Entry& e = rows_[index.row()];
    const QString name = value.toString();
    // An unchanged text is written again only while an earlier write of it is still pending.
    if (name == e.name && !e.pending)
        return true;  // the editor closed on the text it opened with
    e.name = name;
    e.pending = true;
    // The view shows the typed text before the write, so it stays visible even if the write fails.
    emit dataChanged(index, index);
    // The result is ignored here: a failed row stays pending and is retried by writePending, for
    // example from "Сохранить".
    writePending(index.row());
    return true;
}
