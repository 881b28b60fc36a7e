#include "data/program_user.h"

#include "data/fb/attachment.h"
#include "data/journal_triggers.h"
#include "data/row_set.h"
#include "data/unit_of_work.h"

namespace {

// Each user-made object with the grant it needs; %1 leaves the security tables out. The
// change journal is only read: its triggers write it (grantJournalTriggers).
const char kObjectsSql[] =
    "select iif(RDB$RELATION_NAME = 'ZHURNAL', 'select on table', 'all on table') as WHAT, "
    "trim(RDB$RELATION_NAME) as NAME from RDB$RELATIONS "
    "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and %1 "
    "union all "
    "select 'usage on sequence', trim(RDB$GENERATOR_NAME) from RDB$GENERATORS "
    "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
    "union all "
    "select 'usage on exception', trim(RDB$EXCEPTION_NAME) from RDB$EXCEPTIONS "
    "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
    "union all "
    "select 'execute on procedure', trim(RDB$PROCEDURE_NAME) from RDB$PROCEDURES "
    "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$PACKAGE_NAME is null "
    "union all "
    "select 'execute on function', trim(RDB$FUNCTION_NAME) from RDB$FUNCTIONS "
    "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$PACKAGE_NAME is null "
    "and coalesce(RDB$LEGACY_FLAG, 0) = 0 "
    "union all "
    "select 'execute on package', trim(RDB$PACKAGE_NAME) from RDB$PACKAGES "
    "where coalesce(RDB$SYSTEM_FLAG, 0) = 0";

// A name as a quoted identifier: names come from the file, and a quote in one must not
// end the statement.
QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// Each trigger of the journal writes an entry and looks up the garage's number, whatever
// the attached user may do himself.
void grantJournalTriggers(UnitOfWork& uow) {
    const QStringList grants = {QStringLiteral("insert on table ZHURNAL"),
                                QStringLiteral("select on table GAR")};
    for (const JournalTrigger& t : journalTriggers())
        for (const QString& what : grants)
            uow.exec(QStringLiteral("grant %1 to trigger %2").arg(what, t.name));
}

}  // namespace

QString outsideSecurityTables(const QString& nameColumn) {
    return nameColumn + QStringLiteral(" not starting with 'PLG$'");
}

int grantProgramUser(fb::Attachment& att, const QString& user) {
    UnitOfWork uow(att);
    grantJournalTriggers(uow);
    const RowSet objects = uow.select(
        QLatin1String(kObjectsSql).arg(outsideSecurityTables(QStringLiteral("RDB$RELATION_NAME"))));
    for (int i = 0; i < objects.rowCount(); ++i) {
        const QVariantMap o = objects.rowMap(i);
        uow.exec(QStringLiteral("grant %1 %2 to user %3")
                     .arg(o.value(QStringLiteral("WHAT")).toString().trimmed(),
                          quoted(o.value(QStringLiteral("NAME")).toString()), quoted(user)));
    }
    uow.transaction().commit();
    return objects.rowCount();
}
