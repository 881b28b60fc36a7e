#include "documents/receipt_buttons.h"

#include <QAbstractButton>
#include <QWidget>
#include "core/session.h"
#include "ui/wait.h"

void printReceipt(Session& session, const ReceiptSource& source) {
    const std::optional<ReceiptRequest> request = source ? source() : std::nullopt;
    if (!request)
        return;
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
    QObject::connect(button, &QAbstractButton::clicked, tab,
                     [&session, source = std::move(source)] { printReceipt(session, source); });
    return true;
}
