/*
 * Keeps a bulk charge from charging a garage twice for the same purpose and due day without being
 * asked. garagesToCharge checks the right and the amount, then reads the garages that already hold
 * such a charge in one read-only unit of work. It asks once through the prompter, and the answer
 * decides whether those garages stay in the list or are dropped.
 */
#include "billing/charge_again.h"

#include "billing/billing_query.h"
#include "billing/dues_tab.h"
#include "core/guarded.h"
#include "core/prompter.h"
#include "core/save_failed.h"
#include "core/session.h"
#include "data/tdm.h"
#include "data/typed_values.h"

namespace {

QString dayText(const QDate& srok) {
    return srok.toString(QStringLiteral("dd.MM.yyyy"));
}

// "У 1 гаража", "У 21 гаража", but "У 11 гаражей", "У 3 гаражей".
QString garagesGenitive(int n) {
    // The genitive singular goes only with a last digit 1 that is not part of 11. So 1, 21 and 101
    // take гаража, while 11, 111 and every other count take гаражей.
    const bool one = n % 10 == 1 && n % 100 != 11;
    return one ? QStringLiteral("гаража") : QStringLiteral("гаражей");
}

}  // namespace

QString chargeAgainQuestion(int garages, const QString& nazn, const QDate& srok) {
    return QStringLiteral("У %1 %2 уже есть начисление «%3» со сроком %4 . Начислить им повторно?")
        .arg(QString::number(garages), garagesGenitive(garages), nazn, dayText(srok));
}

QString nothingChargedMessage(const QString& nazn, const QDate& srok) {
    return QStringLiteral(
               "Ничего не начислено: у всех выбранных гаражей уже есть начисление «%1» со "
               "сроком %2.")
        .arg(nazn, dayText(srok));
}

Result<QList<int>> garagesToCharge(Session& session, const ChargeInput& input,
                                   const QList<int>& garages) {
    const Outcome refused = checkDuesEdit(session);
    if (refused.hasMessage())
        return Result<QList<int>>::failed(refused);
    double amount = 0;
    if (!readDecimal(input.amount, amount))
        return Result<QList<int>>::failed(saveFailed());
    const QDate srok = input.srok.date();
    const Result<QSet<int>> holding = guarded([&] {
        return session.tdm.readOnly(
            [&](UnitOfWork& uow) { return garagesHoldingCharge(uow, input.nazn, srok); });
    });
    if (!holding)
        return Result<QList<int>>::failed(holding.outcome);
    QList<int> again;
    for (int kodGar : garages)
        if (holding->contains(kodGar))
            again << kodGar;
    // When no selected garage holds the charge, or the person confirms, the input list comes back
    // unchanged and in its order.
    if (again.isEmpty() || session.prompter.confirmIrreversible(
                               chargeAgainQuestion(int(again.size()), input.nazn, srok)))
        return Result<QList<int>>::of(garages);
    QList<int> rest = garages;
    // Otherwise the holders are dropped, keeping the order. For example, garages 5, 7 and 9 with 7
    // holding leave 5 and 9.
    rest.removeIf([&](int kodGar) { return holding->contains(kodGar); });
    // Every selected garage was a holder, so nothing is left to charge and the person is told so
    // instead.
    if (rest.isEmpty())
        return Result<QList<int>>::failed(
            Outcome::information(nothingChargedMessage(input.nazn, srok)));
    return Result<QList<int>>::of(rest);
}
