#pragma once
#include <QVariantMap>
#include "data/fb/transaction.h"
#include "data/row_set.h"

class Progress;
struct DatasetDef;
namespace fb {
class Attachment;
class Statement;
}  // namespace fb

// Runs a prepared query and copies all its rows, telling progress (when given) how many
// rows it has read so far.
RowSet readRows(fb::Statement& st, Progress* progress = nullptr);
// The same in pieces: an empty set with the query's columns, and the row the statement is
// on appended to such a set.
RowSet columnsOf(fb::Statement& st);
void appendCurrentRow(RowSet& rows, fb::Statement& st);

// One command's transaction: everything done through it is committed together by
// TDM::unitOfWork when the command succeeds, and rolled back when it throws.
class UnitOfWork {
  public:
    explicit UnitOfWork(fb::Attachment& att, fb::TxMode mode = fb::TxMode::ReadWrite);

    int exec(const QString& sql, const QVariantMap& params = {});
    RowSet select(const QString& sql, const QVariantMap& params = {}, Progress* progress = nullptr);
    QVariant scalar(const QString& sql, const QVariantMap& params = {});

    // Largest value of Field in Table plus one (1 on an empty table).
    int newKod(const QString& table, const QString& field = QStringLiteral("KOD"));

    // Inserts a row with a fresh KOD; when another copy took that key first, tries
    // again with the next free one (a few times) before giving up. Returns the key used.
    int insertNew(const DatasetDef& ds, QVariantMap row);
    void insert(const DatasetDef& ds, const QVariantMap& row);  // row carries KOD
    void update(const DatasetDef& ds, const QVariantMap& row);  // row carries KOD
    void remove(const DatasetDef& ds, int kod);

    fb::Transaction& transaction() { return tx_; }

  private:
    fb::Transaction tx_;
};
