/*
 * Keeps a query's rows in fetch order in rows_ and expresses every order only through order_, a
 * list of fetch positions, so sorting never moves row data. Either the current index (one column)
 * or the sortByKeys keys decide the order. applyOrder rebuilds order_ with std::sort, while
 * appendRow and setValue place a single row by binary search in placeRow. Each public row number
 * goes through physical() to reach rows_. compareValues orders values of different kinds by their
 * place in ValueKind, and a full sort computes collation keys for text columns once.
 */
#include "data/row_set.h"

#include <QCollatorSortKey>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <vector>
#include "data/collation.h"

namespace {

// Suffixes that make an index name out of a field name; they have equal length.
const QString kAscending = QStringLiteral("__IdxA");
const QString kDescending = QStringLiteral("__IdxD");

using Kind = ValueKind;

Kind kindOf(const QVariant& v) {
    // A null counts as Null whatever its declared type, so a typed null int sorts first rather
    // than as 0.
    return v.isNull() ? Kind::Null : valueKind(v.metaType().id());
}

template <class T>
int threeWay(const T& a, const T& b) {
    // Needs only operator< and reduces any pair to -1, 0 or 1.
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool isNumber(Kind k) {
    return k == Kind::Signed || k == Kind::Unsigned || k == Kind::Real;
}

int compareNumbers(const QVariant& a, Kind ka, const QVariant& b, Kind kb) {
    if (ka == Kind::Real || kb == Kind::Real) {
        // A real on either side makes both compare as doubles, so int 3 against double 2.5 gives
        // 1.
        const double x = a.toDouble(), y = b.toDouble();
        // NaN sorts before every number so that the order stays total.
        if (std::isnan(x) || std::isnan(y))
            return threeWay(!std::isnan(x), !std::isnan(y));
        return threeWay(x, y);
    }
    if (ka == kb)
        return ka == Kind::Signed ? threeWay(a.toLongLong(), b.toLongLong())
                                  : threeWay(a.toULongLong(), b.toULongLong());
    // One signed, one unsigned: a negative value is below any unsigned one.
    const QVariant& s = ka == Kind::Signed ? a : b;
    const QVariant& u = ka == Kind::Signed ? b : a;
    // Signed -1 against unsigned 0 gives -1 at once. Signed 5 against unsigned 7 compares 5 < 7 as
    // unsigned and gives -1. The next line flips the sign back when a was the unsigned one.
    const int r = s.toLongLong() < 0 ? -1 : threeWay(s.toULongLong(), u.toULongLong());
    return ka == Kind::Signed ? r : -r;
}

QDateTime asDateTime(const QVariant& v, Kind k) {
    // A date stands for its start of day, so a date equals a datetime at 00:00 that day, and any
    // later time that day sorts after it.
    return k == Kind::Date ? v.toDate().startOfDay() : v.toDateTime();
}

// Nulls first; numbers numerically; texts in Russian order; dates and times by value.
int compareValues(const QVariant& a, const QVariant& b) {
    const Kind ka = kindOf(a), kb = kindOf(b);
    if (isNumber(ka) && isNumber(kb))
        return compareNumbers(a, ka, b, kb);
    const bool dates =
        (ka == Kind::Date || ka == Kind::DateTime) && (kb == Kind::Date || kb == Kind::DateTime);
    if (dates && ka != kb)
        return threeWay(asDateTime(a, ka), asDateTime(b, kb));
    // Besides the date/datetime pair, kinds never mix: a null sorts before a number, a number
    // before a text, and a text before a date.
    if (ka != kb)
        return threeWay(int(ka), int(kb));
    switch (ka) {
        case Kind::Null:
            return 0;
        case Kind::Text:
            // compareTexts may return any magnitude; comparing it with 0 reduces it to -1, 0 or 1.
            return threeWay(compareTexts(a.toString(), b.toString()), 0);
        case Kind::Date:
            return threeWay(a.toDate(), b.toDate());
        case Kind::DateTime:
            return threeWay(a.toDateTime(), b.toDateTime());
        case Kind::Time:
            return threeWay(a.toTime(), b.toTime());
        default:
            // Other kinds: equal variants tie, and otherwise their string forms decide.
            return a == b ? 0 : threeWay(a.toString(), b.toString());
    }
}

}  // namespace

// Bool and char types count as signed integers, so false sorts before true and such columns can be
// ordered. Any type not listed becomes Other, which orderable refuses.
ValueKind valueKind(int typeId) {
    switch (typeId) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Char:
        case QMetaType::SChar:
            return ValueKind::Signed;
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UChar:
            return ValueKind::Unsigned;
        case QMetaType::Double:
        case QMetaType::Float:
            return ValueKind::Real;
        case QMetaType::QString:
        case QMetaType::QChar:
            return ValueKind::Text;
        case QMetaType::QDate:
            return ValueKind::Date;
        case QMetaType::QDateTime:
            return ValueKind::DateTime;
        case QMetaType::QTime:
            return ValueKind::Time;
        default:
            return ValueKind::Other;
    }
}

int RowSet::addColumn(const QString& name, QMetaType type) {
    names_.append(name);
    types_.append(type);
    // Existing rows get a null of the new type, so every row keeps exactly one value per column.
    for (auto& row : rows_)
        row.append(QVariant(type));
    return int(names_.size()) - 1;
}

int RowSet::columnIndex(const QString& name) const {
    const int exact = int(names_.indexOf(name));
    if (exact >= 0)
        return exact;
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void RowSet::appendRow(QVector<QVariant> values) {
    const int n = columnCount();
    // Values past the last column are dropped here; missing ones are filled with typed nulls in
    // the loop below.
    values.resize(std::min<qsizetype>(values.size(), n));
    for (int c = 0; c < n; ++c) {
        if (c >= values.size())
            values.append(QVariant(types_[c]));
        else if (!types_[c].isValid() && !values[c].isNull())
            types_[c] = values[c].metaType();  // an untyped column takes its first value's type
    }
    rows_.append(std::move(values));
    // With no order in force, order_ stays empty and the new row is simply last; otherwise its
    // fetch position is inserted at its sorted place.
    if (ordered())
        placeRow(int(rows_.size()) - 1);
}

void RowSet::appendRows(const RowSet& more) {
    // Each row still goes through appendRow, so an ordered set inserts one fetch position into
    // order_ per row.
    rows_.reserve(rows_.size() + more.rows_.size());
    for (const QVector<QVariant>& values : more.rows_)
        appendRow(values);
}

void RowSet::clearRows() {
    // order_ must be cleared with the rows, or physical() would map positions to fetch positions
    // that no longer exist. The index and keys stay in force for rows appended later.
    rows_.clear();
    order_.clear();
}

QVariant RowSet::value(int row, int col) const {
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return QVariant();
    return rows_[physical(row)][col];
}

QVariant RowSet::value(int row, const QString& name) const {
    return value(row, columnIndex(name));
}

void RowSet::setValue(int row, const QString& name, const QVariant& v) {
    const int col = columnIndex(name);
    if (row < 0 || row >= rowCount() || col < 0)
        return;
    const int id = physical(row);
    rows_[id][col] = v;
    // As in appendRow, an untyped column takes the type of its first non-null value.
    if (!types_[col].isValid() && !v.isNull())
        types_[col] = v.metaType();
    const Index* ix = currentIndex();
    const bool isKey =
        std::any_of(keys_.cbegin(), keys_.cend(), [&](const Key& k) { return k.column == col; });
    if ((ix && ix->column == col) || isKey) {
        // The row leaves order_ at its old position and placeRow puts it back where the new value
        // belongs. For example, under an ascending index on a sum column, changing a row from 5 to
        // 50 moves it after every row below 50. Changes to other columns leave the order alone.
        order_.removeAt(row);
        placeRow(id);
    }
}

QVariantMap RowSet::rowMap(int row) const {
    QVariantMap m;
    if (row < 0 || row >= rowCount())
        return m;
    const auto& r = rows_[physical(row)];
    for (int c = 0; c < columnCount(); ++c)
        m.insert(names_[c], r[c]);
    return m;
}

int RowSet::rowOfId(int id) const {
    if (id < 0 || id >= rowCount())
        return -1;
    // In fetch order, the position and the fetch position are the same; otherwise a linear search
    // of order_ finds the position.
    return order_.isEmpty() ? id : int(order_.indexOf(id));
}

int RowSet::findRow(const QString& name, const QVariant& v) const {
    const int col = columnIndex(name);
    if (col < 0)
        return -1;
    // Own comparison rather than QVariant ==, which takes a null int for 0. Texts must be
    // the same, not merely equal in the sort order.
    const bool text = kindOf(v) == Kind::Text;
    for (int row = 0; row < rowCount(); ++row) {
        const QVariant& x = rows_[physical(row)][col];
        if (x.isNull() != v.isNull())
            continue;
        // A text v matches only a text cell with the same characters. Any other pair goes through
        // compareValues, so int 5 finds double 5.0.
        if ((text && kindOf(x) == Kind::Text) ? x.toString() == v.toString()
                                              : compareValues(x, v) == 0)
            return row;
    }
    return -1;
}

QVariant RowSet::sum(const QString& name) const {
    const int col = columnIndex(name);
    if (col < 0)
        return QVariant();
    double total = 0;
    bool any = false;
    for (const auto& r : rows_) {
        if (r[col].isNull())
            continue;
        bool ok = false;
        const double x = r[col].toDouble(&ok);
        if (ok) {
            total += x;
            any = true;
        }
    }
    return any ? QVariant(total) : QVariant();
}

QStringList RowSet::indexNames() const {
    QStringList names;
    for (const auto& ix : indexes_)
        names.append(ix.name);
    return names;
}

bool RowSet::canSortBy(const QString& sortField) const {
    // Looks up the exact name only, not a case-insensitive match as columnIndex does.
    return orderable(int(names_.indexOf(sortField)));
}

bool RowSet::sortCustom(const QString& field) {
    if (!orderable(int(names_.indexOf(field))))
        return false;
    // The next call is descending only while this field's ascending index is current. The calls
    // therefore go F__IdxA, F__IdxD, then F__IdxA again, and a field newly clicked after another
    // starts ascending.
    const bool ascending = indexName_ != field + kAscending;
    return setIndex(field + (ascending ? kAscending : kDescending));
}

bool RowSet::setIndex(const QString& indexName) {
    const bool descending = indexName.endsWith(kDescending);
    if (!descending && !indexName.endsWith(kAscending))
        return false;
    // Because both suffixes have the same length, chopping kAscending.size() strips either one:
    // "SUM__IdxD" gives "SUM".
    const int col = int(names_.indexOf(indexName.chopped(kAscending.size())));
    if (!orderable(col))
        return false;
    const bool known = std::any_of(indexes_.cbegin(), indexes_.cend(),
                                   [&](const Index& ix) { return ix.name == indexName; });
    // Index entries are never removed, so indexNames lists every index ever made current.
    if (!known)
        indexes_.append(Index{indexName, col, descending});
    indexName_ = indexName;
    // Clearing the keys leaves the index as the only rule; rowLess reads the keys only when there
    // is no index.
    keys_.clear();
    applyOrder();
    return true;
}

void RowSet::clearIndex() {
    indexName_.clear();
    keys_.clear();
    order_.clear();
}

bool RowSet::sortByKeys(const QVector<QPair<QString, bool>>& keys) {
    QVector<Key> resolved;
    for (const auto& k : keys) {
        const int col = columnIndex(k.first);
        if (!orderable(col))
            return false;
        // All keys are resolved before anything changes, so a bad key leaves the previous order
        // and index untouched.
        resolved.append(Key{col, k.second});
    }
    indexName_.clear();
    keys_ = std::move(resolved);
    applyOrder();
    return true;
}

QVector<QPair<QString, bool>> RowSet::sortKeys() const {
    QVector<QPair<QString, bool>> out;
    for (const Key& k : keys_)
        out.append({names_[k.column], k.descending});
    return out;
}

bool RowSet::orderable(int col) const {
    // Binary, list, map and user types have no order; an untyped column has no type yet.
    return col >= 0 && col < columnCount() && valueKind(types_[col].id()) != Kind::Other;
}

const RowSet::Index* RowSet::currentIndex() const {
    if (indexName_.isEmpty())
        return nullptr;
    for (const auto& ix : indexes_)
        if (ix.name == indexName_)
            return &ix;
    return nullptr;
}

// Collation keys of the text columns a sort orders by, one per row in fetch order: a
// whole sort then compares bytes instead of running the collator on every comparison.
struct RowSet::TextKeys {
    QHash<int, std::vector<QCollatorSortKey>> byColumn;
};

int RowSet::compareCells(int col, int a, int b, const TextKeys* keys) const {
    const QVariant& x = rows_[a][col];
    const QVariant& y = rows_[b][col];
    // Keys exist only for columns typed as text when the sort began. A pair that is not text on
    // both sides goes through compareValues, so nulls still sort first.
    if (keys && kindOf(x) == Kind::Text && kindOf(y) == Kind::Text) {
        const auto it = keys->byColumn.constFind(col);
        if (it != keys->byColumn.constEnd())
            return threeWay(it->at(a).compare(it->at(b)), 0);
    }
    return compareValues(x, y);
}

// Ties fall back to fetch position, so equal keys keep fetch order in both directions and
// the order is total (a new row has exactly one place).
bool RowSet::rowLess(const Index* ix, int a, int b, const TextKeys* keys) const {
    if (ix) {
        const int c = compareCells(ix->column, a, b, keys);
        if (c != 0)
            return ix->descending ? c > 0 : c < 0;
        // Fetch positions decide ties: the earlier-fetched row comes first even in descending
        // order.
        return a < b;
    }
    for (const Key& k : keys_) {
        const int c = compareCells(k.column, a, b, keys);
        if (c != 0)
            return k.descending ? c > 0 : c < 0;
    }
    return a < b;
}

void RowSet::placeRow(int id) {
    const Index* ix = currentIndex();
    // order_ is sorted by rowLess, and lower_bound finds the first row not less than id. Fetch
    // position breaks every tie, so the place is unique. No text keys are passed here, so each
    // comparison runs the collator.
    auto at = std::lower_bound(order_.begin(), order_.end(), id,
                               [&](int a, int b) { return rowLess(ix, a, b); });
    order_.insert(at, id);
}

void RowSet::applyOrder() {
    order_.clear();
    if (!ordered())
        return;
    // Starts from the fetch order 0..n-1 and sorts that.
    order_.resize(rows_.size());
    for (int i = 0; i < order_.size(); ++i)
        order_[i] = i;
    const Index* ix = currentIndex();
    TextKeys keys;
    const auto addKeys = [&](int col) {
        // A column that is both index and key gets its keys once. Non-text cells still get a key
        // from their string form, but compareCells never uses it for them.
        if (valueKind(types_[col].id()) != Kind::Text || keys.byColumn.contains(col))
            return;
        std::vector<QCollatorSortKey> column;
        column.reserve(rows_.size());
        for (const auto& r : rows_)
            column.push_back(textSortKey(r[col].toString()));
        keys.byColumn.insert(col, std::move(column));
    };
    if (ix)
        addKeys(ix->column);
    for (const Key& k : keys_)
        addKeys(k.column);
    // keys lives only for this sort; order_ keeps only fetch positions.
    std::sort(order_.begin(), order_.end(), [&](int a, int b) { return rowLess(ix, a, b, &keys); });
}
