/*
 * Connects the receipt buttons of the card's payment tabs and of the cash journal to printing a
 * cash receipt order. Each button holds a ReceiptSource, which is asked at click time for the
 * focused payment and turns it into a ReceiptRequest. printReceipt runs the source and prints only
 * when a request comes back. Card pages get their buttons by wrapping the registered page
 * factories, so only cards built after wireCardReceipts carry them.
 */
#include "documents/receipt_buttons.h"

#include <QAbstractButton>
#include <QWidget>
#include "card/card_access.h"
#include "core/session.h"
#include "data/resources.h"
#include "data/row_set_model.h"
#include "documents/receipt_sources.h"
#include "ui/card_page.h"
#include "ui/cash_face.h"
#include "ui/host.h"
#include "ui/tone_grid.h"
#include "ui/wait.h"

namespace {

// A dynamic property set on a button once it is connected, so a second wireReceiptButton call on
// the same button adds no second clicked handler and one click prints one order.
const char kWired[] = "receiptWired";

// A failure holding an ok outcome: printReceipt reports it and returns, so with no focused payment
// nothing is printed.
Result<ReceiptRequest> nothingFocused() {
    return Result<ReceiptRequest>::failed(Outcome::ok());
}

}  // namespace

void printReceipt(Session& session, const ReceiptSource& source) {
    const Result<ReceiptRequest> request = source ? source() : nothingFocused();
    if (!request) {
        request.outcome.report(session.prompter);
        return;
    }
    // The wait cursor lives only inside this lambda, so it is gone before the outcome's message is
    // shown.
    const Outcome outcome = [&] {
        const WaitCursor wait;
        return PrintKvit(session, *request);
    }();
    outcome.report(session.prompter);
}

bool wireReceiptButton(QWidget* tab, Session& session, ReceiptSource source) {
    auto* button = tab ? tab->findChild<QAbstractButton*>(QStringLiteral("btnReceipt")) : nullptr;
    if (!button)
        return false;
    // The source is moved into the lambda only on the first call. Later calls for the same button
    // drop their new source and keep the first one.
    if (!button->property(kWired).toBool()) {
        QObject::connect(button, &QAbstractButton::clicked, tab,
                         [&session, source = std::move(source)] { printReceipt(session, source); });
        button->setProperty(kWired, true);
    }
    // The button is enabled on every call, including calls for a button that was already
    // connected.
    button->setEnabled(true);
    return true;
}

namespace {

// The receipt button of the card page on tab for the payments of a type (1 the dues, else
// the resource's code), and the receipt its payment dialogs print after "Принять и
// печать", in every card opened from now on.
void wireCardReceipt(int tab, int type) {
    const auto found = cardExtensions().pages.find(tab);
    if (found == cardExtensions().pages.end() || !found->second)
        return;
    CardPageFactory& factory = found->second;
    // The earlier factory is copied into made before factory is overwritten. The new factory calls
    // that copy, not itself.
    factory = [made = factory, type](Session& s) {
        CardPage* page = made(s);
        if (page) {
            wireReceiptButton(page, s, [page, &s, type] {
                const std::optional<int> payment = page->focusedPayment();
                // The cursor is read at click time, so the receipt is for whatever payment is
                // focused then.
                return payment ? cardReceiptRequest(s, *payment, type) : nothingFocused();
            });
            // For a payment dialog the key comes straight from the dialog, not from the cursor, so
            // the order is for the payment just accepted.
            page->setPaymentPrinter([&s, type](int payment) {
                printReceipt(s,
                             [&s, payment, type] { return cardReceiptRequest(s, payment, type); });
            });
        }
        return page;
    };
}

}  // namespace

// The dues tab passes kind 1 and each resource tab passes its resource code as the kind, which
// ReceiptRequest reads as a resource.
void wireCardReceipts() {
    wireCardReceipt(TabDues, 1);
    for (const ResourceDef& r : kResources)
        wireCardReceipt(resourceTab(r.code), r.code);
}

void installReceiptButtons(Host& host) {
    Session& session = host.session();
    wireCardReceipts();
    if (CashFace* cash = host.cashTab())
        cash->setWideCommand(QStringLiteral("btnReceipt"), [cash, &session] {
            printReceipt(session, [&] {
                const std::optional<int> payment = cash->currentKod();
                return payment ? journalReceiptRequest(session, *payment) : nothingFocused();
            });
        });
}
