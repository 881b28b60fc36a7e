/*
 * Wires the cash journal's export button so that each click reads the journal's current view and
 * exports it under a wait cursor.
 */
#include "sheets/cash_export_button.h"

#include <QPushButton>

#include "core/session.h"
#include "sheets/cash_export.h"
#include "ui/wait.h"

void wireCashExport(QPushButton* button, Session& session, std::function<CashJournalView()> view) {
    if (!button)
        return;
    button->setEnabled(true);
    QObject::connect(button, &QPushButton::clicked, button, [&session, view = std::move(view)] {
        Outcome done;
        {
            // This scope ends the wait cursor before the outcome is reported.
            WaitCursor wait;
            const CashJournalView v = view();
            done = exportCashJournal(session, v.rows, v.from, v.to);
        }
        done.report(session.prompter);
    });
}
