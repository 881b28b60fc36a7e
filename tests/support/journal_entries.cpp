#include "tests/support/journal_entries.h"

#include "admin/change_journal_texts.h"

namespace fixture {

QString journalChange(const QString& column, const QString& oldValue, const QString& newValue) {
    return column + kJournalUnitSeparator + oldValue + kJournalUnitSeparator + newValue +
           kJournalRecordSeparator;
}

qint64 journalEntry(UnitOfWork& uow, const JournalEntry& e) {
    const qint64 kod =
        uow.scalar(QStringLiteral("select gen_id(GEN_ZHURNAL, 1) from RDB$DATABASE")).toLongLong();
    uow.exec(QStringLiteral(
                 "insert into ZHURNAL (KOD, MOMENT, PROG_USER, DB_USER, WORKPLACE, TABLE_NAME, "
                 "ROW_KOD, KOD_GAR, NUMGAR, KIND, CHANGES) values (:KOD, :MOMENT, :PROG_USER, "
                 "'SYSDBA', :WORKPLACE, :TABLE_NAME, :ROW_KOD, :KOD_GAR, :NUMGAR, :KIND, "
                 "cast(:CHANGES as varchar(8000) character set WIN1251))"),
             {{QStringLiteral("KOD"), kod},
              {QStringLiteral("MOMENT"), e.moment},
              {QStringLiteral("PROG_USER"), e.user},
              {QStringLiteral("WORKPLACE"), e.workplace},
              {QStringLiteral("TABLE_NAME"), e.table},
              {QStringLiteral("ROW_KOD"), e.rowKod},
              {QStringLiteral("KOD_GAR"), e.kodGar},
              {QStringLiteral("NUMGAR"), e.numGar},
              {QStringLiteral("KIND"), e.kind},
              {QStringLiteral("CHANGES"), e.changes}});
    return kod;
}

}  // namespace fixture
