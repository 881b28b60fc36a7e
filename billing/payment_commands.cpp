/*
 * Builds, saves and reads back dues payments of one charge. proposePayment reads the charge and
 * its payments to propose the unrounded remaining debt, plus an overpayment link from the garage's
 * whole dues balance. The dialog returns those figures in a PaymentInput. acceptPayment checks the
 * cash right, the typed amount and the receipt answer, then writes one PLATEZ row with a fresh
 * running number inside one unit of work. asProposed joins the two ends: an amount typed exactly
 * as proposed is swapped for the unrounded figure. openPayment only reads a stored payment for
 * display.
 */
#include "billing/payment_commands.h"

#include "billing/billing_query.h"
#include "billing/billing_texts.h"
#include "billing/dues_tab.h"
#include "card/card_query.h"
#include "core/clock.h"
#include "core/guarded.h"
#include "core/rights.h"
#include "core/row_gone.h"
#include "core/session.h"
#include "data/balances.h"
#include "data/datasets.h"
#include "data/formatting.h"
#include "data/running_number.h"
#include "data/tdm.h"
#include "data/typed_values.h"

namespace {

// "Срок: 01.03.2024 / Сумма: 1000 / Членский взнос 2024".
QString chargeText(const QVariantMap& charge) {
    // The date and the amount go through the shared formatters; the purpose is shown as stored.
    return QStringLiteral("Срок: ") + valueText(charge.value(QStringLiteral("SROK"))) +
           QStringLiteral(" / Сумма: ") + groupedMoneyText(charge.value(QStringLiteral("SUMMA"))) +
           QStringLiteral(" / ") + charge.value(QStringLiteral("NAZN")).toString();
}

// The amount the dialog proposed, taken as typed, is that very amount: the box shows it to
// kopecks, and a charge of 1498,3333333333335 paid with 1498,33 would keep a debt.
double asProposed(const PaymentInput& input, double typed) {
    // remaining is tried before offered. Both are formatted the way the box shows them and
    // compared with the trimmed text, so "1498,33" typed against a remaining of 1498,3333333333335
    // returns the full figure. An offered 0 could only match a typed zero, which acceptPayment
    // refuses before calling this.
    for (double proposed : {input.remaining, input.offered})
        if (plainMoneyText(proposed) == input.summa.trimmed())
            return proposed;
    // Any other text keeps the amount as readDecimal parsed it.
    return typed;
}

}  // namespace

std::optional<OverpaymentLink> overpaymentLink(double balance, double remaining) {
    // The settled balance decides the case; the offer below takes the raw balance, so paying
    // through the link is not cut short by rounding.
    const double b = settledBalance(balance);
    double offered = 0;
    // Balance -300 with remaining 1000 offers 300. Balance -1200 with remaining 1000 gives no
    // link. Balance 0 or above keeps the offer at 0.
    if (b < 0) {
        if (-b >= remaining)
            return std::nullopt;
        offered = -balance;  // the debt itself, as the remaining debt is
    }
    return OverpaymentLink{offered, QStringLiteral("Долг с учётом переплат: ") +
                                        groupedMoneyText(offered) +
                                        QStringLiteral(" р. Нажмите, чтобы учесть переплаты.")};
}

double overpaymentOf(double summa, double remaining) {
    // Summa 1200 against remaining 1000 gives 200; summa 900 gives 0.
    return summa > remaining ? summa - remaining : 0;
}

Result<PaymentProposal> proposePayment(Session& session, int kodNach) {
    // The right is checked before any read; a refusal carries its message out unchanged.
    const Outcome refused = checkDuesEdit(session);
    if (refused.hasMessage())
        return Result<PaymentProposal>::failed(refused);
    TDM& dm = session.tdm;
    Result<std::optional<PaymentProposal>> read = guarded([&]() -> std::optional<PaymentProposal> {
        const QVariantMap charge = dm.rowByKod(ds::Nachis(), kodNach);
        if (charge.isEmpty())
            return std::nullopt;
        const double summa = charge.value(QStringLiteral("SUMMA")).toDouble();
        const ChargeBalance paid = chargeBalance(dm, kodNach, summa);
        PaymentProposal p;
        p.charge = chargeText(charge);
        // The debt itself, not as a balance is shown (rounded to nine decimals): paying
        // what is proposed must leave nothing, to the last digit.
        p.remaining = paid.zadolz < 0 ? summa - paid.sumPlat : 0;
        p.summa = plainMoneyText(p.remaining);
        p.date = session.clock.today();
        p.link = overpaymentLink(CHV_Dolg(dm, session.kodGar), p.remaining);
        return p;
    });
    // Two ways to fail: guarded turns an exception into its outcome, and a charge row that is gone
    // becomes saveFailed.
    if (!read)
        return Result<PaymentProposal>::failed(read.outcome);
    if (!*read)
        return Result<PaymentProposal>::failed(saveFailed());
    return Result<PaymentProposal>::of(std::move(**read));
}

bool needsCashQuestion(const PaymentInput& input) {
    return needsCashQuestion(input.numKv);
}

Result<PaymentSaved> acceptPayment(Session& session, const PaymentInput& input) {
    const Outcome refused = checkDuesEdit(session);
    if (refused.hasMessage())
        return Result<PaymentSaved>::failed(refused);
    double summa = 0;
    // An unreadable amount, or a blank receipt number without a yes to the cash question, is
    // refused with the same message.
    if (!readDecimal(input.summa, summa) || (needsCashQuestion(input) && !input.cash))
        return Result<PaymentSaved>::failed(saveFailed());
    if (summa <= 0)
        return Result<PaymentSaved>::failed(nothingPaid());
    // Runs only after the zero check, so a refused amount never reaches the match.
    summa = asProposed(input, summa);
    return unlessRowGone([&] {
        return asSave(guarded([&] {
            return session.tdm.unitOfWork([&](UnitOfWork& uow) {
                // Another copy removing the garage or the charge waits for this payment, or has
                // removed them already and the payment is refused: it never points nowhere.
                holdParentRows(uow, {{QStringLiteral("NACHISL"), input.kodNach},
                                     {QStringLiteral("GAR"), session.kodGar}});
                PaymentSaved saved;
                // The number is taken inside the same unit of work as the insert, so the row and
                // the counter change together.
                saved.numpp = takePaymentNumber(uow);
                // BEZNAL is 0 for a cash payment (blank receipt, answered yes) and 1 when a
                // receipt number was given. A date that is not valid is stored as null. The
                // overpayment is measured from the proposal's remaining, not re-read.
                saved.kod = uow.insertNew(
                    ds::Platez_CV(),
                    {{QStringLiteral("KOD_GAR"), session.kodGar},
                     {QStringLiteral("KOD_NACH"), input.kodNach},
                     {QStringLiteral("TIPOPER"), 1},
                     {QStringLiteral("NUMPP"), saved.numpp},
                     {QStringLiteral("BEZNAL"), needsCashQuestion(input) ? 0 : 1},
                     {QStringLiteral("NUMKV"), input.numKv},
                     {QStringLiteral("DATPL"),
                      input.datPl.isValid() ? QVariant(input.datPl) : QVariant()},
                     {QStringLiteral("SUMMA"), summa},
                     {QStringLiteral("PEREPLATA"), overpaymentOf(summa, input.remaining)},
                     {QStringLiteral("PRIM"), input.prim}});
                return saved;
            });
        }));
    });
}

// kodNach is used only for the charge text. A missing payment becomes saveFailed, while a missing
// charge only leaves that text built from an empty map.
Result<PaymentView> openPayment(Session& session, int kodNach, int kod) {
    Result<std::optional<PaymentView>> read = guarded([&]() -> std::optional<PaymentView> {
        const QVariantMap pay = session.tdm.rowByKod(ds::Platez_CV(), kod);
        if (pay.isEmpty())
            return std::nullopt;
        PaymentView v;
        v.charge = chargeText(session.tdm.rowByKod(ds::Nachis(), kodNach));
        v.numKv = pay.value(QStringLiteral("NUMKV")).toString();
        v.datPl = pay.value(QStringLiteral("DATPL")).toDateTime();
        // The stored amount is shown through decimalText, not the grouped money format.
        v.summa = decimalText(pay.value(QStringLiteral("SUMMA")));
        v.prim = pay.value(QStringLiteral("PRIM")).toString();
        return v;
    });
    if (!read)
        return Result<PaymentView>::failed(read.outcome);
    if (!*read)
        return Result<PaymentView>::failed(saveFailed());
    return Result<PaymentView>::of(std::move(**read));
}
