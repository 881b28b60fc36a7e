/*
 * Wraps one fb::Transaction with statement helpers: each call prepares a statement on the
 * transaction, binds the named parameters, then executes it, copies all rows or takes the first
 * column of the first row. newKod reads the column's maximum plus one, after the names pass an
 * identifier check before reaching the SQL text. insertNew fills KOD from newKod and retries on
 * unique violations; insert binds null for every column the row leaves out; update and remove run
 * the dataset's own SQL.
 */
#include "data/unit_of_work.h"
#include <QRegularExpression>
#include <algorithm>
#include "data/datasets.h"
#include "data/fb/db_error.h"
#include "data/fb/statement.h"
#include "data/progress.h"

namespace {

// Table and field names come from code, never from users; refuse anything else.
const QString& identifier(const QString& name) {
    // Compiled once and shared by every call.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!re.match(name).hasMatch())
        throw fb::DbError(fb::ErrorKind::Other, QStringLiteral("Недопустимое имя: %1").arg(name));
    return name;
}

constexpr int kKeyAttempts = 5;

}  // namespace

RowSet columnsOf(fb::Statement& st) {
    RowSet rows;
    // Columns follow the statement's order, which appendCurrentRow relies on to line up each row's
    // values.
    for (int i = 0; i < st.columnCount(); ++i)
        rows.addColumn(st.columnName(i), st.columnType(i));
    return rows;
}

void appendCurrentRow(RowSet& rows, fb::Statement& st) {
    QVector<QVariant> values;
    values.reserve(st.columnCount());
    for (int i = 0; i < st.columnCount(); ++i)
        values << st.value(i);
    rows.appendRow(std::move(values));
}

RowSet readRows(fb::Statement& st, Progress* progress) {
    RowSet rows = columnsOf(st);
    while (st.next()) {
        appendCurrentRow(rows, st);
        // Often enough for a smooth bar, rarely enough to cost nothing.
        if (progress && rows.rowCount() % 64 == 0)
            progress->setDone(rows.rowCount());
    }
    if (progress)
        progress->setDone(rows.rowCount());
    return rows;
}

UnitOfWork::UnitOfWork(fb::Attachment& att, fb::TxMode mode) : tx_(att, mode) {}

int UnitOfWork::exec(const QString& sql, const QVariantMap& params) {
    fb::Statement st(tx_, sql);
    st.bindAll(params);
    return st.execute();
}

RowSet UnitOfWork::select(const QString& sql, const QVariantMap& params, Progress* progress) {
    fb::Statement st(tx_, sql);
    st.bindAll(params);
    return readRows(st, progress);
}

QVariant UnitOfWork::scalar(const QString& sql, const QVariantMap& params) {
    fb::Statement st(tx_, sql);
    st.bindAll(params);
    // No row gives a null QVariant; a max over an empty table gives a null value too.
    if (!st.next())
        return QVariant();
    return st.value(0);
}

int UnitOfWork::newKod(const QString& table, const QString& field) {
    const QVariant mk = scalar(
        QStringLiteral("select max(%1) as MK from %2").arg(identifier(field), identifier(table)));
    // An empty table gives 0 + 1 = 1.
    return (mk.isNull() ? 0 : mk.toInt()) + 1;
}

int UnitOfWork::insertNew(const DatasetDef& ds, QVariantMap row) {
    int kod = newKod(ds.table);
    // At most five attempts; the fifth unique violation passes on to the caller.
    for (int attempt = 1;; ++attempt) {
        row.insert(QStringLiteral("KOD"), kod);
        try {
            insert(ds, row);
            return kod;
        } catch (const fb::DbError& e) {
            // Another copy took the key between our read and our insert.
            if (e.kind() != fb::ErrorKind::UniqueViolation || attempt >= kKeyAttempts)
                throw;
            // Taking the larger of the two still moves the key on when the max read does not yet
            // see the other copy's row: key 10 taken and newKod still 10 gives 11.
            kod = std::max(newKod(ds.table), kod + 1);
        }
    }
}

void UnitOfWork::insert(const DatasetDef& ds, const QVariantMap& row) {
    // A new record's fields that were never filled in are stored as null.
    QVariantMap full = row;
    // Every dataset column is bound, with null for those the row leaves out, so each parameter of
    // insertSql gets a value.
    for (const QString& c : ds.columns)
        if (!full.contains(c))
            full.insert(c, QVariant());
    exec(ds.insertSql(), full);
}

void UnitOfWork::update(const DatasetDef& ds, const QVariantMap& row) {
    exec(ds.updateSql(), row);
}

void UnitOfWork::remove(const DatasetDef& ds, int kod) {
    exec(ds.deleteSql(), {{QStringLiteral("KOD"), kod}});
}
