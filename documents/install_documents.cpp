#include "documents/install_documents.h"

#include "card/card_access.h"
#include "core/session.h"
#include "documents/bank_receipts.h"
#include "documents/documents_texts.h"
#include "documents/receipt_buttons.h"
#include "documents/tper.h"
#include "ui/card_page.h"
#include "ui/host.h"
#include "ui/register_face.h"
#include "ui/resume_offer.h"
#include "ui/wait.h"

namespace {

constexpr char kReceiptsProgress[] = "Подготовка квитанций в банк...";

// A receipts batch the program never finished, offered to go on with; true when it went on.
bool offerReceiptsResume(Session& session, QWidget* parent, RegisterFace* tab) {
    return offerResume(session, parent, tab, interruptedReceipts(session),
                       interruptedReceiptsQuestion, QString::fromUtf8(kReceiptsProgress),
                       DialogProgress::Cancel::No,
                       [&session](const InterruptedRun& run, Progress& progress) {
                           const BankReceiptsRun done = resumeBankReceipts(session, run, progress);
                           return ResumedRun{done.outcome, done.stoppedAt};
                       });
}

// "Вывод квитанций в банк" over the register's selection, unless the person chose to finish
// an interrupted batch instead. After a failure the register shows the garage the batch
// stopped at.
void printBankReceiptsFor(Session& session, RegisterFace& tab) {
    if (offerReceiptsResume(session, &tab, &tab))
        return;
    const BulkSelection selection = bulkSelection(tab);
    BankReceiptsRun run;
    {
        const WaitCursor wait;
        DialogProgress progress(&tab, QString::fromUtf8(kReceiptsProgress));
        run = printBankReceipts(session, selection.garages, progress);
    }
    if (run.stoppedAt)
        tab.focusGarage(*run.stoppedAt);
    run.outcome.report(session.prompter);
}

// "Переоформление" for the owner under the cursor of the card's owners list.
void openTransferFor(Session& session, CardFace& card) {
    const Result<TransferDialog> opened = openTransfer(session, card.state(), card.focusedOwner());
    if (!opened) {
        opened.outcome.report(session.prompter);
        return;
    }
    TPer dialog(session, *opened, &card);
    const std::optional<int> focused = card.focusedOwner();
    const bool added = dialog.exec() == QDialog::Accepted;
    // Read again whatever came of it: another copy may have changed the owners meanwhile.
    card.ownersChanged(added ? std::optional<int>(dialog.addedKod()) : focused);
}

}  // namespace

void installDocuments(Host& host) {
    Session& session = host.session();
    host.onStartupStep(StartupStep::InterruptedRuns, [&host](const StartupFacts&) {
        offerReceiptsResume(host.session(), host.dialogParent(), host.registerTab());
    });
    if (RegisterFace* tab = host.registerTab())
        tab->setWideCommand(QStringLiteral("btnBankReceipts"),
                            [&session, tab] { printBankReceiptsFor(session, *tab); });
    cardExtensions().transfer = [&session](CardFace& card) { openTransferFor(session, card); };
    installReceiptButtons(host);
}
