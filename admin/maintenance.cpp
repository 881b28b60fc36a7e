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

namespace {

// A copy of the database this program works with, made now.
Result<QString> copyDatabaseInUse(Session& session) {
    const Result<QString> name = guarded([&] { return session.tdm.attachment().databaseName(); });
    if (!name)
        return name;
    return makeBackupCopy(session.tdm.credentials(), *name, session.trueCurrentDir,
                          session.clock.now());
}

}  // namespace

bool maintenanceIsLocal(const QString& vers) {
    return vers.trimmed() == QLatin1String("local");
}

Outcome backupCommand(Session& session, const QString& vers) {
    if (!maintenanceIsLocal(vers))
        return Outcome::information(QString::fromUtf8(kBackupOnServerMessage));
    const Result<QString> folder = copyDatabaseInUse(session);
    if (!folder)
        return folder.outcome;
    return Outcome::information(QString::fromUtf8(kBackupDoneMessage) +
                                QDir::toNativeSeparators(*folder));
}

Result<bool> confirmDeleteAllGarages(Session& session, const QString& vers) {
    Prompter& ask = session.prompter;
    if (!ask.confirm(QString::fromUtf8(kDeleteAllQuestion), Prompter::Buttons::YesNo))
        return Result<bool>::of(false);
    if (!maintenanceIsLocal(vers)) {
        return Result<bool>::of(
            ask.confirm(QString::fromUtf8(kDeleteAllNetworkQuestion), Prompter::Buttons::YesNo));
    }
    if (!ask.confirm(QString::fromUtf8(kDeleteAllLocalQuestion), Prompter::Buttons::YesNo))
        return Result<bool>::of(false);
    // Nothing is removed without the copy the person was promised.
    const Result<QString> copy = copyDatabaseInUse(session);
    if (!copy)
        return Result<bool>::failed(copy.outcome);
    return Result<bool>::of(true);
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
    const Result<bool> go = confirmDeleteAllGarages(session, vers);
    if (!go)
        return {go.outcome, false};
    if (!*go)
        return {};
    return removeAllGarages(session, progress);
}
