#include "admin/maintenance.h"

#include <QDir>
#include "admin/backup_copy.h"
#include "core/clock.h"
#include "core/guarded.h"
#include "core/progress.h"
#include "core/prompter.h"
#include "core/session.h"
#include "data/fb/attachment.h"
#include "data/tdm.h"
#include "register/register_commands.h"

Result<QString> backupDatabaseInUse(Session& session) {
    const Result<QString> name = guarded([&] { return session.tdm.attachment().databaseName(); });
    if (!name)
        return name;
    return makeBackupCopy(session.tdm.credentials(), *name, session.trueCurrentDir,
                          session.clock.now());
}

bool maintenanceIsLocal(const QString& vers) {
    return vers.trimmed() == QLatin1String("local");
}

Outcome backupCommand(Session& session, const QString& vers) {
    if (!maintenanceIsLocal(vers))
        return Outcome::information(QString::fromUtf8(kBackupOnServerMessage));
    const Result<QString> folder = backupDatabaseInUse(session);
    if (!folder)
        return folder.outcome;
    return Outcome::information(QString::fromUtf8(kBackupDoneMessage) +
                                QDir::toNativeSeparators(*folder));
}

DeleteAllPlan askDeleteAllGarages(Session& session, const QString& vers) {
    Prompter& ask = session.prompter;
    if (!ask.confirm(QString::fromUtf8(kDeleteAllQuestion), Prompter::Buttons::YesNo))
        return DeleteAllPlan::Stop;
    const bool local = maintenanceIsLocal(vers);
    const char* next = local ? kDeleteAllLocalQuestion : kDeleteAllNetworkQuestion;
    if (!ask.confirm(QString::fromUtf8(next), Prompter::Buttons::YesNo))
        return DeleteAllPlan::Stop;
    return local ? DeleteAllPlan::CopyFirst : DeleteAllPlan::WithoutCopy;
}

Change removeAllGarages(Session& session, Progress& progress) {
    const Outcome failed = guarded([&] {
        session.tdm.unitOfWork([&](UnitOfWork& uow) {
            const RowSet garages = uow.select(QStringLiteral("select KOD from GAR"));
            progress.setTotal(garages.rowCount());
            for (int row = 0; row < garages.rowCount(); ++row) {
                deleteGarageCascade(uow, garages.value(row, QStringLiteral("KOD")).toInt());
                progress.setDone(row + 1);
            }
        });
    });
    if (failed.hasMessage())
        return {failed, false};
    return {Outcome::information(QString::fromUtf8(kGaragesDeletedMessage)), true};
}

Change deleteAllGarages(Session& session, const QString& vers, Progress& progress) {
    const DeleteAllPlan plan = askDeleteAllGarages(session, vers);
    if (plan == DeleteAllPlan::Stop)
        return {};
    if (plan == DeleteAllPlan::CopyFirst) {
        // Nothing is removed without the copy the person was promised.
        const Result<QString> copy = backupDatabaseInUse(session);
        if (!copy)
            return {copy.outcome, false};
    }
    return removeAllGarages(session, progress);
}
