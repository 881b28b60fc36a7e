#pragma once
// Entries of the change journal written straight into a test database, as the tables'
// triggers write them. Tests compare only the entries they wrote: changes a test makes
// through the program are journaled as well.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include "data/unit_of_work.h"

namespace fixture {

struct JournalEntry {
    QDateTime moment;
    QString user;  // PROG_USER
    QString table;
    int kind = 2;  // JournalKind
    QString changes;
    QVariant kodGar = {};
    QVariant numGar = {};
    QString workplace = QStringLiteral("192.168.0.7");
    QVariant rowKod = 1;
};

// One record of CHANGES: NAME US old US new RS.
QString journalChange(const QString& column, const QString& oldValue, const QString& newValue);

// Writes the entry with a key after every other and returns that key.
qint64 journalEntry(UnitOfWork& uow, const JournalEntry& entry);

// The keys of rows (a loadChangeJournal result) that are among mine, in the rows' order.
template <class Rows>
QList<qint64> journalKeysAmong(const Rows& rows, const QList<qint64>& mine) {
    QList<qint64> keys;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const qint64 kod = rows.value(r, QStringLiteral("KOD")).toLongLong();
        if (mine.contains(kod))
            keys << kod;
    }
    return keys;
}

}  // namespace fixture
