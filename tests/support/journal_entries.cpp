#include "tests/support/journal_entries.h"

#include "admin/change_journal_texts.h"

namespace fixture {

QString journalChange(const QString& column, const QString& oldValue, const QString& newValue) {
    return column + kJournalUnitSeparator + oldValue + kJournalUnitSeparator + newValue +
           kJournalRecordSeparator;
}

qint64 journalEntry(UnitOfWork& uow, const JournalEntry& e) {
    // CHANGES as a blob of pieces, so that an entry may be longer than any text column.
    QStringList pieces{QStringLiteral("cast('' as blob sub_type text character set WIN1251)")};
    QVariantMap params;
    for (int at = 0, n = 0; at < e.changes.size(); at += 8000, ++n) {
        const QString name = QStringLiteral("C%1").arg(n);
        pieces << QStringLiteral("cast(:%1 as varchar(8000) character set WIN1251)").arg(name);
        params.insert(name, e.changes.mid(at, 8000));
    }
    const qint64 kod =
        uow.scalar(QStringLiteral("select gen_id(GEN_ZHURNAL, 1) from RDB$DATABASE")).toLongLong();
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
                 "'SYSDBA', :WORKPLACE, :TABLE_NAME, :ROW_KOD, :KOD_GAR, :NUMGAR, :KIND, %1)")
                 .arg(pieces.join(QStringLiteral(" || "))),
             params);
    return kod;
}

}  // namespace fixture
