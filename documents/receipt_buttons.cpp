#include "documents/receipt_buttons.h"

#include <QAbstractButton>
#include <QWidget>
#include "billing/dues_page.h"
#include "card/card_access.h"
#include "card/card_extensions.h"
#include "core/session.h"
#include "data/resources.h"
#include "data/row_set_model.h"
#include "documents/receipt_sources.h"
#include "meters/meter_page.h"
#include "ui/cash_face.h"
#include "ui/host.h"
#include "ui/tone_grid.h"
#include "ui/wait.h"

namespace {

const char kWired[] = "receiptWired";

Result<ReceiptRequest> nothingFocused() {
    return Result<ReceiptRequest>::failed(Outcome::ok());
}

// The key of the row under a list's cursor.
std::optional<int> focusedKod(const ToneGrid* grid) {
    const auto* model = qobject_cast<const RowSetModel*>(grid->model());
    const int row = grid->focusedRow();
    if (!model || row < 0 || row >= model->rowSet().rowCount())
        return std::nullopt;
    const QVariant kod = model->rowSet().value(row, QStringLiteral("KOD"));
    return kod.isNull() ? std::nullopt : std::optional<int>(kod.toInt());
}

}  // namespace

void printReceipt(Session& session, const ReceiptSource& source) {
    const Result<ReceiptRequest> request = source ? source() : nothingFocused();
    if (!request) {
        request.outcome.report(session.prompter);
        return;
    }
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
    if (!button->property(kWired).toBool()) {
        QObject::connect(button, &QAbstractButton::clicked, tab,
                         [&session, source = std::move(source)] { printReceipt(session, source); });
        button->setProperty(kWired, true);
    }
    button->setEnabled(true);
    return true;
}

void wireMeterReceipts() {
    for (const ResourceDef& r : kResources) {
        CardPageFactory& factory = cardExtensions().pages[resourceTab(r.code)];
        if (!factory)
            continue;
        factory = [made = factory, code = r.code](Session& s) {
            CardPage* page = made(s);
            if (auto* meters = qobject_cast<MeterPage*>(page))
                wireReceiptButton(meters, s, [meters, &s, code] {
                    const std::optional<int> payment = focusedKod(meters->payments());
                    return payment ? cardReceiptRequest(s, *payment, code) : nothingFocused();
                });
            return page;
        };
    }
}

void installReceiptButtons(Host& host) {
    Session& session = host.session();
    duesReceiptCommand() = [&session](DuesPage& page) {
        printReceipt(session, [&] {
            const std::optional<int> payment = page.focusedPayment();
            return payment ? cardReceiptRequest(session, *payment, 1) : nothingFocused();
        });
    };
    wireMeterReceipts();
    if (CashFace* cash = host.cashTab())
        cash->setWideCommand(QStringLiteral("btnReceipt"), [cash, &session] {
            printReceipt(session, [&] {
                const std::optional<int> payment = cash->currentKod();
                return payment ? journalReceiptRequest(session, *payment) : nothingFocused();
            });
        });
}
