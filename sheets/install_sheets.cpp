#include "sheets/install_sheets.h"

#include "app/tmain.h"
#include "cash/cash_journal.h"
#include "cash/tcashtab.h"
#include "register/bulk_run.h"
#include "register/register_commands.h"
#include "register/register_model.h"
#include "register/tregistertab.h"
#include "sheets/cash_export.h"
#include "sheets/garage_import_command.h"
#include "sheets/register_export.h"
#include "sheets/tgarinfo.h"
#include "ui/date_box.h"
#include "ui/wait.h"

void installSheets(TMain& main) {
    Session& session = main.session();
    TRegisterTab* tab = main.registerTab();
    if (tab) {
        auto* info = new TGarInfo(session, &main);
        tab->setWideCommand(QStringLiteral("btnGarageInfo"), [tab, info, &session] {
            const BulkSelection selection = bulkSelection(*tab);
            if (selection.garages.isEmpty()) {
                Outcome::information(QString::fromUtf8(kChooseRows)).report(session.prompter);
                return;
            }
            // A failure leaves the register on the garage that was being written.
            const std::optional<int> failed = info->run(selection.garages);
            if (failed)
                tab->focusGarage(*failed);
        });
        tab->setWideCommand(QStringLiteral("btnExport"), [tab, &session] {
            Outcome done;
            {
                WaitCursor wait;
                done = exportRegister(session, tab->model()->rows());
            }
            done.report(session.prompter);
        });
    }
    if (auto* cash = main.findChild<TCashTab*>()) {
        // The title takes the dates the pickers show, the rows are the last selection's.
        auto* from = cash->findChild<DateBox*>(QStringLiteral("dtFrom"));
        auto* to = cash->findChild<DateBox*>(QStringLiteral("dtTo"));
        cash->setWideCommand(QStringLiteral("btnExport"), [cash, from, to, &session] {
            Outcome done;
            {
                WaitCursor wait;
                done = exportCashJournal(session, cash->model()->rows(), from->date(), to->date());
            }
            done.report(session.prompter);
        });
    }
    main.addFeature(QStringLiteral("actImportXls"), [&main, &session] {
        runGarageImport(&main, session, ImportSource::Workbook, main.registerTab());
    });
    main.addFeature(QStringLiteral("actImportCsv"), [&main, &session] {
        runGarageImport(&main, session, ImportSource::Text, main.registerTab());
    });
}
