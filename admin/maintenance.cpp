/*
 * Runs two maintenance tasks: copying the database in use, and removing every garage. The backup
 * reads the database name through the attachment, then calls makeBackupCopy with the session's
 * credentials, its program folder and the session clock's current time. The removal is split into
 * steps: askDeleteAllGarages checks rights, counts the rows and asks two questions, and returns a
 * plan. backupDatabaseInUse makes the copy when the plan asks for one. removeAllGarages checks the
 * rights again and deletes everything in one unit of work. deleteAllGarages chains these steps for
 * a caller with no windows of its own.
 */
#include "admin/maintenance.h"

#include <QDir>
#include "admin/backup_copy.h"
#include "core/clock.h"
#include "core/guarded.h"
#include "core/prompter.h"
#include "core/session.h"
#include "data/fb/attachment.h"
#include "data/journal_triggers.h"
#include "data/progress.h"
#include "data/tdm.h"
#include "register/register_commands.h"

Result<QString> backupDatabaseInUse(Session& session, Progress* progress) {
    // A failure to read the name becomes the returned failed result, and no copy is attempted.
    const Result<QString> name = guarded([&] { return session.tdm.attachment().databaseName(); });
    if (!name)
        return name;
    return makeBackupCopy(session.tdm.credentials(), *name, session.trueCurrentDir,
                          session.clock.now(), progress);
}

bool maintenanceIsLocal(const QString& vers) {
    return vers.trimmed() == QLatin1String("local");
}

// In the network case it returns the advice text without touching the database.
Outcome backupCommand(Session& session, const QString& vers, Progress* progress) {
    if (!maintenanceIsLocal(vers))
        return Outcome::information(QString::fromUtf8(kBackupOnServerMessage));
    const Result<QString> folder = backupDatabaseInUse(session, progress);
    if (!folder)
        return folder.outcome;
    return Outcome::information(QString::fromUtf8(kBackupDoneMessage) +
                                QDir::toNativeSeparators(*folder));
}

// ZG is checked first; when both rights are too low, only the ZG refusal is returned.
Outcome checkDeleteAllRights(const Prv& prv) {
    const Outcome refused = checkRight(prv, Right::ZG, editLevel(Right::ZG));
    if (refused.hasMessage())
        return refused;
    return checkRight(prv, Right::ZK, editLevel(Right::ZK));
}

Result<GarageRecordCounts> countGarageRecords(Session& session) {
    // All four counts are read inside one guarded call, so a failure in any query fails the whole
    // result.
    return guarded([&] {
        // Only what the removal reaches: rows of the garages that are in the register.
        auto rowsOfGarages = [&](const char* table) {
            // The table name is filled into the query text; only the three fixed names below are
            // ever passed.
            return session.tdm
                .scalar(QStringLiteral("select count(*) from %1 where KOD_GAR in (select KOD "
                                       "from GAR)")
                            .arg(QLatin1String(table)))
                .toInt();
        };
        GarageRecordCounts counts;
        counts.garages = session.tdm.scalar(QStringLiteral("select count(*) from GAR")).toInt();
        counts.charges = rowsOfGarages("NACHISL");
        counts.readings = rowsOfGarages("NACHISL_RES");
        counts.payments = rowsOfGarages("PLATEZ");
        return counts;
    });
}

// For example, counts 3, 12, 40 and 7 add the line "Будет удалено гаражей: 3, начислений членских
// взносов: 12, показаний счётчиков: 40, платежей: 7." under the question.
QString deleteAllQuestion(const GarageRecordCounts& counts) {
    return QString::fromUtf8(kDeleteAllQuestion) +
           QStringLiteral(
               "\nБудет удалено гаражей: %1, начислений членских взносов: %2, "
               "показаний счётчиков: %3, платежей: %4.")
               .arg(counts.garages)
               .arg(counts.charges)
               .arg(counts.readings)
               .arg(counts.payments);
}

// Rights are checked before counting, so a refused user runs no queries. Declining either question
// gives Stop, which is not a failure. Confirming both gives CopyFirst in the local case and
// WithoutCopy otherwise.
Result<DeleteAllPlan> askDeleteAllGarages(Session& session, const QString& vers) {
    const Outcome refused = checkDeleteAllRights(session.prv);
    if (refused.hasMessage())
        return Result<DeleteAllPlan>::failed(refused);
    const Result<GarageRecordCounts> counts = countGarageRecords(session);
    if (!counts)
        return Result<DeleteAllPlan>::failed(counts.outcome);
    Prompter& ask = session.prompter;
    if (!ask.confirmIrreversible(deleteAllQuestion(*counts)))
        return Result<DeleteAllPlan>::of(DeleteAllPlan::Stop);
    const bool local = maintenanceIsLocal(vers);
    const char* next = local ? kDeleteAllLocalQuestion : kDeleteAllNetworkQuestion;
    if (!ask.confirmIrreversible(QString::fromUtf8(next)))
        return Result<DeleteAllPlan>::of(DeleteAllPlan::Stop);
    return Result<DeleteAllPlan>::of(local ? DeleteAllPlan::CopyFirst : DeleteAllPlan::WithoutCopy);
}

Change removeAllGarages(Session& session, Progress& progress) {
    // The check is repeated because this step can be called on its own, after the questions.
    const Outcome refused = checkDeleteAllRights(session.prv);
    if (refused.hasMessage())
        return {refused, false};
    const Outcome failed = guarded([&] {
        session.tdm.unitOfWork([&](UnitOfWork& uow) {
            // It runs in the same unit of work, before any row is deleted, so it covers every
            // deletion below.
            journalDeletionsAsCounts(uow);
            // The garage keys are read once, up front. For example, 250 garages set a total of
            // 250, and setDone then runs from 1 to 250.
            const RowSet garages = uow.select(QStringLiteral("select KOD from GAR"));
            progress.setTotal(garages.rowCount());
            for (int row = 0; row < garages.rowCount(); ++row) {
                // If any garage fails, guarded returns the message and, as the header states, none
                // of the garages stay removed.
                deleteGarageCascade(uow, garages.value(row, QStringLiteral("KOD")).toInt());
                progress.setDone(row + 1);
            }
        });
    });
    if (failed.hasMessage())
        return {failed, false};
    return {Outcome::information(QString::fromUtf8(kGaragesDeletedMessage)), true};
}

// Stop returns an empty Change, with no message to report.
Change deleteAllGarages(Session& session, const QString& vers, Progress& progress) {
    const Result<DeleteAllPlan> plan = askDeleteAllGarages(session, vers);
    if (!plan)
        return {plan.outcome, false};
    if (*plan == DeleteAllPlan::Stop)
        return {};
    if (*plan == DeleteAllPlan::CopyFirst) {
        // Nothing is removed without the copy the person was promised.
        const Result<QString> copy = backupDatabaseInUse(session, &progress);
        if (!copy)
            return {copy.outcome, false};
    }
    return removeAllGarages(session, progress);
}
