/*
 * Asks whether a payment with a blank receipt number is cash, giving cash, not cash, or nothing
 * when the cashier cancelled.
 */
#include "core/cash_question.h"

#include "core/prompter.h"

bool needsCashQuestion(const QString& numKv) {
    return numKv.trimmed().isEmpty();
}

std::optional<bool> askCashPayment(Prompter& prompter, const QString& numKv) {
    if (!needsCashQuestion(numKv))
        return false;
    if (!prompter.confirm(QString::fromUtf8(kNoReceiptQuestion), Prompter::Buttons::OkCancel))
        return std::nullopt;
    return true;
}
