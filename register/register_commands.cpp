#include "register/register_commands.h"

#include "core/prompter.h"
#include "data/balances.h"
#include "data/datasets.h"
#include "data/fb/db_error.h"
#include "data/tdm.h"

void deleteGarageCascade(UnitOfWork& uow, int kod) {
    // Dependants first: there are no foreign keys, so the order is the only guarantee
    // that nothing of the garage is left behind.
    static const char* const dependants[] = {"VLAD",   "PROP",        "AVTO",  "NACHISL",
                                             "PEREPL", "NACHISL_RES", "PLATEZ"};
    const QVariantMap params{{QStringLiteral("KOD_GAR"), kod}};
    for (const char* table : dependants)
        uow.exec(QStringLiteral("delete from %1 where KOD_GAR=:KOD_GAR").arg(QLatin1String(table)),
                 params);
    uow.remove(ds::Gar(), kod);
}

RegisterCommandResult deleteFocusedGarage(TDM& dm, const Prv& prv, Prompter& prompter,
                                          std::optional<int> focusedKod) {
    const Outcome refused = checkRight(prv, Right::ZG, editLevel(Right::ZG));
    if (refused.hasMessage())
        return {refused, false};
    if (!focusedKod)
        return {};
    if (!prompter.confirm(QString::fromUtf8(kConfirmDeleteGarage), Prompter::Buttons::YesNo))
        return {};
    try {
        dm.unitOfWork([&](UnitOfWork& uow) { deleteGarageCascade(uow, *focusedKod); });
    } catch (const fb::DbError& e) {
        return {Outcome::error(e.message()), false};
    }
    return {Outcome::ok(), true};
}

Outcome checkBulkCharge(const Prv& prv, int selectedCount) {
    const Outcome refused = checkRight(prv, Right::ZK, editLevel(Right::ZK));
    if (refused.hasMessage())
        return refused;
    if (selectedCount <= 0)
        return Outcome::information(QString::fromUtf8(kChooseRows));
    return Outcome::ok();
}

QString totalAreaText(TDM& dm) {
    const QVariant sm = dm.scalar(QStringLiteral("SELECT SUM(DLINA*SHIR) as SM FROM GAR"));
    return QStringLiteral("Общая площадь гаражей: ") + decimalText(sm) + QStringLiteral(" кв.м.");
}

QString garageCountText(int count) {
    return QStringLiteral("Гаражей в выборке: ") + QString::number(count);
}
