/*
 * Attaches the sheet-producing commands to the host: the register's garage-info and export
 * buttons, the cash journal's export button, the change journal's export signal, and the menu
 * items for the cash book and both garage imports. The register and cash commands are installed
 * only when the host has those tabs. The lambdas keep references to the session and host, so both
 * must outlive the installed commands.
 */
#include "sheets/install_sheets.h"

#include "core/rights.h"
#include "core/session.h"
#include "register/register_commands.h"
#include "sheets/cash_export.h"
#include "sheets/change_journal_sheet.h"
#include "sheets/garage_import_command.h"
#include "sheets/register_export.h"
#include "sheets/tcash_book.h"
#include "sheets/tgarinfo.h"
#include "ui/cash_face.h"
#include "ui/host.h"
#include "ui/register_face.h"
#include "ui/wait.h"

void installSheets(Host& host) {
    Session& session = host.session();
    RegisterFace* tab = host.registerTab();
    if (tab) {
        // A single TGarInfo is created here at install time and is reused by every click of the
        // button.
        auto* info = new TGarInfo(session, host.dialogParent());
        tab->setWideCommand(QStringLiteral("btnGarageInfo"), [tab, info, &session] {
            const BulkSelection selection = bulkSelection(*tab);
            // With no garages selected, only an information message is shown and nothing runs.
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
            // The export starts only after the register has finished loading; if the wait fails,
            // nothing is written.
            if (!tab->waitUntilLoaded())
                return;  // every garage the register shows goes to the sheet
            Outcome done;
            {
                // The wait cursor's block closes before the outcome is reported, so the message
                // box shows the normal cursor; the cash and change-journal exports follow the same
                // order.
                WaitCursor wait;
                done = exportRegister(session, tab->rows());
            }
            done.report(session.prompter);
        });
    }
    if (CashFace* cash = host.cashTab()) {
        // The title takes the dates the pickers show, the rows are the last selection's.
        cash->setWideCommand(QStringLiteral("btnExport"), [cash, &session] {
            Outcome done;
            {
                WaitCursor wait;
                done = exportCashJournal(session, cash->rows(), cash->shownFrom(), cash->shownTo());
            }
            done.report(session.prompter);
        });
    }
    // The change journal asks for its export through a hub signal that carries the rows and the
    // period, and the hub itself is the connection's context object.
    QObject::connect(&host.hub(), &HostHub::changeJournalExportRequested, &host.hub(),
                     [&session](const RowSet& rows, const JournalPeriod& period) {
                         Outcome done;
                         {
                             WaitCursor wait;
                             done = exportChangeJournal(session, rows, period);
                         }
                         done.report(session.prompter);
                     });
    host.addFeature(QStringLiteral("actCashBook"), [&host] {
        Session& s = host.session();
        // The cash right is checked on every use, against the session the host returns at that
        // moment.
        if (!requireRight(s.prv, Right::ZK, kLevelView, s.prompter))
            return;
        TCashBook book(s, host.dialogParent());
        book.exec();
    });
    host.addFeature(QStringLiteral("actImportXls"), [&host, &session] {
        // The register tab is looked up when the item runs and may be null, in which case the
        // import skips the refresh.
        runGarageImport(host.dialogParent(), session, ImportSource::Workbook, host.registerTab());
    });
    host.addFeature(QStringLiteral("actImportCsv"), [&host, &session] {
        runGarageImport(host.dialogParent(), session, ImportSource::Text, host.registerTab());
    });
}
