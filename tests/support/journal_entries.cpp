/*
 * Builds journal texts and inserts journal rows straight with SQL. journalChange separates column,
 * old and new value with the unit separator and ends the record with the record separator;
 * journalEntry picks the next free key and fills every column from the entry, with DB_USER always
 * SYSDBA.
 */
#include "tests/support/journal_entries.h"

#include "admin/change_journal_texts.h"

namespace fixture {

// For column NAZV, old a and new b: NAZV, separator, a, separator, b, then the record separator.
QString journalChange(const QString& column, const QString& oldValue, const QString& newValue) {
    return column + kJournalUnitSeparator + oldValue + kJournalUnitSeparator + newValue +
           kJournalRecordSeparator;
}

qint64 journalEntry(UnitOfWork& uow, const JournalEntry& e) {
    // After every entry there is, whoever wrote it.
    const qint64 kod =
        uow.scalar(QStringLiteral("select coalesce(max(KOD), 0) + 1 from ZHURNAL")).toLongLong();
    QVariantMap params{{QStringLiteral("CHANGES"), e.changes}};
    // Each key names a placeholder of the statement below; insert adds them beside CHANGES.
    params.insert(QVariantMap{{QStringLiteral("KOD"), kod},
                              {QStringLiteral("MOMENT"), e.moment},
                              {QStringLiteral("PROG_USER"), e.user},
                              {QStringLiteral("WORKPLACE"), e.workplace},
                              {QStringLiteral("TABLE_NAME"), e.table},
                              {QStringLiteral("ROW_KOD"), e.rowKod},
                              {QStringLiteral("KOD_GAR"), e.kodGar},
                              {QStringLiteral("NUMGAR"), e.numGar},
                              {QStringLiteral("KIND"), e.kind}});
    uow.exec(QStringLiteral(
                 "insert into ZHURNAL (KOD, MOMENT, PROG_USER, DB_USER, WORKPLACE, TABLE_NAME, "
                 "ROW_KOD, KOD_GAR, NUMGAR, KIND, CHANGES) values (:KOD, :MOMENT, :PROG_USER, "
                 "'SYSDBA', :WORKPLACE, :TABLE_NAME, :ROW_KOD, :KOD_GAR, :NUMGAR, :KIND, :CHANGES)"),
             params);
    // The key computed above is returned so the test can find its entry among loaded rows.
    return kod;
}

}  // namespace fixture
