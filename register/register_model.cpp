/*
 * Presents register rows to the grid and keeps the header-click sort across reloads. The view
 * columns are built from registerColumns() in order, so a view column index is also an index into
 * that table, which balanceToneOf relies on. Rows arrive either at once through setRows, sorted
 * before they are shown, or in batches between beginRead and endRead, with reading_ holding back
 * any sort until the last batch. kodAt and rowOfKod map rows to and from the garage key KOD.
 */
#include "register/register_model.h"

#include "data/row_set_model.h"
#include "data/tdm.h"
#include "register/register_columns.h"
#include "register/register_texts.h"

RowSet loadRegister(TDM& dm, const MainSQL& query, Spot spot, Progress* progress) {
    RowSet rows = dm.select(query.sql, query.params, progress);
    computeRegisterTexts(rows, spot, dm.prices());
    return rows;
}

namespace {

QVector<RowSetModel::Column> viewColumns() {
    QVector<RowSetModel::Column> out;
    for (const RegisterColumn& c : registerColumns())
        out.append({QLatin1String(c.field), QString::fromUtf8(c.caption), c.alignment});
    return out;
}

// Debt columns take their tone from the hidden balance in units or money, never from the
// shown text, so the colours are the same in both display modes.
int balanceToneOf(const RowSet& rows, int row, int column) {
    const RegisterColumn& c = registerColumns()[size_t(column)];
    if (c.sort != RegisterColumn::Sort::Balance)
        return 0;
    return balanceTone(rows.value(row, QLatin1String(c.sortKey)));
}

}  // namespace

RegisterModel::RegisterModel(QObject* parent) : RowSetModel(viewColumns(), parent) {
    // Installs the function that gives each cell its ToneRole value.
    setToneOf(balanceToneOf);
}

void RegisterModel::setRows(RowSet rows) {
    // Sorting before setRowSet means the view never shows these rows out of order.
    rows.sortByKeys(sort_.keys());
    setRowSet(std::move(rows), false);
}

void RegisterModel::beginRead(RowSet firstBatch) {
    reading_ = true;
    setRowSet(std::move(firstBatch), false);
}

void RegisterModel::appendRead(const RowSet& batch) {
    appendRowSet(batch);
}

void RegisterModel::endRead() {
    reading_ = false;
    const auto keys = sort_.keys();
    // With no sort chosen, the batches keep the order they arrived in.
    if (!keys.isEmpty())
        resort([&](RowSet& rows) { rows.sortByKeys(keys); });
}

bool RegisterModel::headerClicked(int column) {
    if (column < 0 || column >= int(registerColumns().size()))
        return false;
    // Works on a copy, so sort_ changes only after the rows have been resorted.
    RegisterSort next = sort_;
    next.click(QLatin1String(registerColumns()[column].field));
    if (reading_) {
        sort_ = next;
        return true;
    }
    // A register without rows has no columns to sort on yet; the choice is kept for later.
    resort([&](RowSet& rows) { rows.sortByKeys(next.keys()); });
    sort_ = next;
    return true;
}

RegisterSort::Direction RegisterModel::sortDirection(int column) const {
    if (column < 0 || column >= int(registerColumns().size()))
        return RegisterSort::Direction::None;
    return sort_.direction(QLatin1String(registerColumns()[column].field));
}

std::optional<int> RegisterModel::kodAt(int row) const {
    const QVariant kod = rows().value(row, QStringLiteral("KOD"));
    // A null KOD gives no key rather than 0.
    if (kod.isNull())
        return std::nullopt;
    return kod.toInt();
}

int RegisterModel::rowOfKod(int kod) const {
    return rows().findRow(QStringLiteral("KOD"), kod);
}

QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical)
        return QVariant();
    return RowSetModel::headerData(section, orientation, role);
}
