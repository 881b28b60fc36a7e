#include "register/register_model.h"

#include "data/row_set_model.h"
#include "data/tdm.h"
#include "register/register_columns.h"

RowSet loadRegister(TDM& dm, const MainSQL& query, Spot spot) {
    RowSet rows = dm.select(query.sql, query.params);
    computeRegisterTexts(rows, spot, dm.prices());
    return rows;
}

RegisterModel::RegisterModel(QObject* parent) : QAbstractTableModel(parent) {
    mapColumns();
}

void RegisterModel::mapColumns() {
    fieldOf_.clear();
    balanceOf_.clear();
    for (const RegisterColumn& c : registerColumns()) {
        fieldOf_.append(rows_.columnIndex(QLatin1String(c.field)));
        const bool balance = c.sort == RegisterColumn::Sort::Balance;
        balanceOf_.append(balance ? rows_.columnIndex(QLatin1String(c.sortKey)) : -1);
    }
}

void RegisterModel::setRows(RowSet rows) {
    beginResetModel();
    rows_ = std::move(rows);
    rows_.sortByKeys(sort_.keys());
    mapColumns();
    endResetModel();
}

bool RegisterModel::headerClicked(int column) {
    if (column < 0 || column >= int(registerColumns().size()))
        return false;
    RegisterSort next = sort_;
    next.click(QLatin1String(registerColumns()[column].field));
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QVector<int> ids;
    for (const QModelIndex& ix : before)
        ids.append(rows_.rowId(ix.row()));
    // A register without rows has no columns to sort on yet; the choice is kept for later.
    rows_.sortByKeys(next.keys());
    sort_ = next;
    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i)
        after.append(index(rows_.rowOfId(ids[i]), before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return true;
}

RegisterSort::Direction RegisterModel::sortDirection(int column) const {
    if (column < 0 || column >= int(registerColumns().size()))
        return RegisterSort::Direction::None;
    return sort_.direction(QLatin1String(registerColumns()[column].field));
}

std::optional<int> RegisterModel::kodAt(int row) const {
    const QVariant kod = rows_.value(row, QStringLiteral("KOD"));
    if (kod.isNull())
        return std::nullopt;
    return kod.toInt();
}

int RegisterModel::rowOfKod(int kod) const {
    return rows_.findRow(QStringLiteral("KOD"), kod);
}

int RegisterModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_.rowCount();
}

int RegisterModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(registerColumns().size());
}

QVariant RegisterModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.rowCount() || index.column() >= fieldOf_.size())
        return QVariant();
    const int col = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return RowSetModel::displayText(rows_.value(index.row(), fieldOf_[col]));
        case Qt::EditRole:
            return rows_.value(index.row(), fieldOf_[col]);
        case Qt::TextAlignmentRole:
            return int(registerColumns()[col].alignment);
        case RowSetModel::ToneRole:
            // Balances in units or money, never the shown text: the same in both modes.
            return balanceOf_[col] < 0 ? 0 : balanceTone(rows_.value(index.row(), balanceOf_[col]));
        default:
            return QVariant();
    }
}

QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical)
        return QVariant();  // a narrow indicator column, no numbers
    if (role != Qt::DisplayRole || section < 0 || section >= int(registerColumns().size()))
        return QVariant();
    return QString::fromUtf8(registerColumns()[section].caption);
}

Qt::ItemFlags RegisterModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
