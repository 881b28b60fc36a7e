#include "admin/install_admin.h"

#include "admin/maintenance.h"
#include "admin/tsettings.h"
#include "admin/tusers.h"
#include "app/tmain.h"
#include "data/tdm.h"
#include "register/tregistertab.h"
#include "ui/wait.h"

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
            WaitCursor wait;
            done = backupCommand(session, window->startup().connection().vers);
        }
        done.report(session.prompter);
    });
    main.addFeature(QStringLiteral("actDeleteAllGarages"), [window, &session] {
        const QString vers = window->startup().connection().vers;
        Result<bool> go = Result<bool>::of(false);
        {
            WaitCursor wait;  // the copy comes first in the local case
            go = confirmDeleteAllGarages(session, vers);
        }
        if (!go || !*go) {
            go.outcome.report(session.prompter);
            return;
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
