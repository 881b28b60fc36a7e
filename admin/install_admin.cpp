#include "admin/install_admin.h"

#include "admin/maintenance.h"
#include "admin/tsettings.h"
#include "admin/tusers.h"
#include "app/tmain.h"
#include "data/tdm.h"
#include "register/tregistertab.h"
#include "ui/wait.h"

namespace {
const char kBackupProgressLabel[] = "Создание резервной копии базы данных...";
}

void followServiceFlags(TSettings* settings, TRegisterTab* tab, Session& session) {
    QObject::connect(settings, &TSettings::closed, tab,
                     [tab, &session] { tab->setDebtColumnsVisible(session.tdm.sett()); });
}

void installAdmin(TMain& main) {
    Session& session = main.session();
    auto* users = new TUsers(session, &main);
    main.addFeature(QStringLiteral("actUsers"), [users] { users->exec(); });

    auto* settings = new TSettings(session, &main);
    main.addFeature(QStringLiteral("actSettings"), [settings] { settings->exec(); });
    if (TRegisterTab* tab = main.registerTab())
        followServiceFlags(settings, tab, session);

    // Both commands read the mode the program started in, not the file as it is now.
    TMain* window = &main;
    main.addFeature(QStringLiteral("actBackup"), [window, &session] {
        Outcome done;
        {
            DialogProgress progress(window, QString::fromUtf8(kBackupProgressLabel));
            done = backupCommand(session, window->startup().connection().vers, &progress);
        }
        done.report(session.prompter);
    });
    main.addFeature(QStringLiteral("actDeleteAllGarages"), [window, &session] {
        const Result<DeleteAllPlan> plan =
            askDeleteAllGarages(session, window->startup().connection().vers);
        if (!plan) {
            plan.outcome.report(session.prompter);
            return;
        }
        if (*plan == DeleteAllPlan::Stop)
            return;
        if (*plan == DeleteAllPlan::CopyFirst) {
            Result<QString> copy = Result<QString>::failed({});
            {
                DialogProgress progress(window, QString::fromUtf8(kBackupProgressLabel));
                copy = backupDatabaseInUse(session, &progress);
            }
            if (!copy) {  // nothing is removed without the copy
                copy.outcome.report(session.prompter);
                return;
            }
        }
        Change change;
        {
            DialogProgress progress(window, QStringLiteral("Удаление всех гаражей..."));
            window->setUpdatesEnabled(false);
            change = removeAllGarages(session, progress);
            window->setUpdatesEnabled(true);
        }
        if (change.changed) {
            if (TRegisterTab* tab = window->registerTab())
                tab->reload();
        }
        change.outcome.report(session.prompter);
    });
}
