/*
 * Installs the administration commands on the host. The users and settings dialogs are built once
 * and reused by each trigger of their actions. The change journal is built anew on each trigger,
 * and only after a rights check. The backup and the removal of all garages call the maintenance
 * functions, show progress dialogs and report what happened through the session's prompter. When
 * the host has a register tab, closing the settings dialog updates that tab.
 */
#include "admin/install_admin.h"

#include "admin/maintenance.h"
#include "admin/tchange_journal.h"
#include "admin/tsettings.h"
#include "admin/tusers.h"
#include "core/session.h"
#include "data/config/connection_file.h"
#include "data/tdm.h"
#include "ui/host.h"
#include "ui/register_face.h"
#include "ui/wait.h"

namespace {
const char kBackupProgressLabel[] = "Создание резервной копии базы данных...";
}

// The lambda holds session by reference and reads the settings row as it is at each close, so the
// session must outlive the connection.
void followServiceFlags(TSettings* settings, RegisterFace* tab, Session& session) {
    QObject::connect(settings, &TSettings::closed, tab,
                     [tab, &session] { tab->setDebtColumnsVisible(session.tdm.sett()); });
}

void installAdmin(Host& host) {
    Session& session = host.session();
    // Built once and reused by every trigger; each trigger calls exec on the same dialog, which
    // keeps its state between openings.
    auto* users = new TUsers(session, host.dialogParent());
    host.addFeature(QStringLiteral("actUsers"), [users] { users->exec(); });

    // The journal dialog is a local object for one exec, so its connections to the hub end when it
    // is destroyed. When requireRight refuses, nothing opens.
    host.addFeature(QStringLiteral("actChangeJournal"), [&host] {
        Session& s = host.session();
        if (!requireRight(s.prv, Right::SP, editLevel(Right::SP), s.prompter))
            return;
        TChangeJournal journal(s, host.dialogParent());
        QObject::connect(&journal, &TChangeJournal::garageCardRequested, &host.hub(),
                         &HostHub::garageCardRequested);
        QObject::connect(&journal, &TChangeJournal::exportRequested, &host.hub(),
                         &HostHub::changeJournalExportRequested);
        journal.exec();
    });

    auto* settings = new TSettings(session, host.dialogParent());
    host.addFeature(QStringLiteral("actSettings"), [settings] { settings->exec(); });
    if (RegisterFace* tab = host.registerTab())
        followServiceFlags(settings, tab, session);

    // Both commands read the mode the program started in, not the file as it is now.
    Host* window = &host;
    host.addFeature(QStringLiteral("actBackup"), [window, &session] {
        Outcome done;
        {
            // The progress dialog lives in an inner scope, so it closes before the outcome is
            // reported.
            DialogProgress progress(window->dialogParent(),
                                    QString::fromUtf8(kBackupProgressLabel));
            done = backupCommand(session, window->connection().vers, &progress);
        }
        done.report(session.prompter);
    });
    host.addFeature(QStringLiteral("actDeleteAllGarages"), [window, &session] {
        const Result<DeleteAllPlan> plan = askDeleteAllGarages(session, window->connection().vers);
        if (!plan) {
            plan.outcome.report(session.prompter);
            return;
        }
        if (*plan == DeleteAllPlan::Stop)
            return;
        if (*plan == DeleteAllPlan::CopyFirst) {
            // The result starts out failed only so that it can be assigned inside the progress
            // scope below.
            Result<QString> copy = Result<QString>::failed({});
            {
                DialogProgress progress(window->dialogParent(),
                                        QString::fromUtf8(kBackupProgressLabel));
                copy = backupDatabaseInUse(session, &progress);
            }
            if (!copy) {  // nothing is removed without the copy
                copy.outcome.report(session.prompter);
                return;
            }
        }
        Change change;
        {
            DialogProgress progress(window->dialogParent(),
                                    QStringLiteral("Удаление всех гаражей..."));
            // Updates are turned off on the parent window while rows are removed, and turned back
            // on before the progress dialog goes.
            window->dialogParent()->setUpdatesEnabled(false);
            change = removeAllGarages(session, progress);
            window->dialogParent()->setUpdatesEnabled(true);
        }
        // The register is reloaded only when garages were actually removed.
        if (change.changed) {
            if (RegisterFace* tab = window->registerTab())
                tab->reload();
        }
        change.outcome.report(session.prompter);
    });
}
