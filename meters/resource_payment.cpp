/*
 * Handles payments for a metered resource. It converts between units and money at the stored unit
 * price, builds the dialog values for a new or a stored payment, and writes the payment.
 * newResourcePayment fills the units with the garage's debt. openResourcePayment reads the stored
 * row, and allows accepting only with the edit right. acceptResourcePayment checks the right, the
 * receipt length and the values, then inserts or updates inside one unit of work that holds the
 * garage and advances the payment counter.
 */
#include "meters/resource_payment.h"

#include <cmath>
#include "core/clock.h"
#include "core/guarded.h"
#include "core/row_gone.h"
#include "core/session.h"
#include "data/balances.h"
#include "data/datasets.h"
#include "data/resources.h"
#include "data/running_number.h"
#include "data/tdm.h"
#include "data/typed_values.h"
#include "meters/meter_tab.h"
#include "meters/meters_query.h"

namespace {

// Any failure reading the price is caught by guarded and becomes an empty result, the same as
// having no price, so callers cannot convert.
std::optional<double> priceNow(Session& session, int code) {
    const Result<std::optional<double>> price =
        guarded([&] { return storedUnitPrice(session.tdm, code); });
    return price ? *price : std::nullopt;
}

// A value that is missing, NaN or infinite is refused.
bool usable(const std::optional<double>& v) {
    return v && std::isfinite(*v);
}

}  // namespace

QString resourcePaymentCaption(int code) {
    return QStringLiteral("Оплата ") + QString::fromUtf8(resourceOf(code).genitive);
}

// For example, 120 units at a price of 5.5 gives 660; with no price the result is empty.
std::optional<double> sumForUnits(Session& session, int code, double units) {
    const std::optional<double> price = priceNow(session, code);
    if (!price)
        return std::nullopt;
    return units * *price;
}

std::optional<double> unitsForSum(Session& session, int code, double sum) {
    const std::optional<double> price = priceNow(session, code);
    if (!price)
        return std::nullopt;
    return sum / *price;
}

// A negative balance is a debt and becomes the units to pay: −150 gives 150, while zero or a
// positive balance gives 0. The sum is 0 when there is no price.
Result<ResourcePaymentDialog> newResourcePayment(Session& session, int code) {
    const Outcome refused = checkMeterEdit(session);
    if (refused.hasMessage())
        return Result<ResourcePaymentDialog>::failed(refused);
    Result<double> balance = guarded([&] { return Energ_Dolg(session.tdm, session.kodGar, code); });
    if (!balance)
        return Result<ResourcePaymentDialog>::failed(balance.outcome);
    ResourcePaymentDialog dialog;
    ResourcePaymentInput& v = dialog.values;
    v.datPl = session.clock.today();
    v.units = *balance < 0 ? -*balance : 0.0;
    v.summa = sumForUnits(session, code, *v.units).value_or(0.0);
    dialog.canAccept = true;
    return Result<ResourcePaymentDialog>::of(std::move(dialog));
}

// An empty row means the payment is no longer stored, which gives saveFailed. A BEZNAL of 0 means
// cash.
Result<ResourcePaymentDialog> openResourcePayment(Session& session, int code, int kod) {
    Result<QVariantMap> row =
        guarded([&] { return session.tdm.rowByKod(ds::PlatezRes(code), kod); });
    if (!row)
        return Result<ResourcePaymentDialog>::failed(row.outcome);
    if (row->isEmpty())
        return Result<ResourcePaymentDialog>::failed(saveFailed());
    const auto field = [&](const char* name) { return row->value(QLatin1String(name)); };
    ResourcePaymentDialog dialog;
    ResourcePaymentInput& v = dialog.values;
    v.kod = kod;
    v.datPl = shownDate(field("DATPL")).value_or(session.clock.today());  // never blank on screen
    v.numKv = field("NUMKV").toString();
    v.units = field("SUM_ED").toDouble();
    v.summa = field("SUMMA").toDouble();
    v.prim = field("PRIM").toString();
    v.cash = field("BEZNAL").toInt() == 0;
    dialog.canAccept = !checkMeterEdit(session).hasMessage();
    return Result<ResourcePaymentDialog>::of(std::move(dialog));
}

Outcome checkReceiptNumber(const QString& numKv) {
    if (numKv.size() > kReceiptNumberLength)
        return Outcome::warning(QString::fromUtf8(kReceiptNumberTooLong));
    return Outcome::ok();
}

// The checks run in order: the edit right, then the receipt length, then the values. When the
// receipt number calls for the cash question, the cash flag must be set. One of units or sum above
// zero is enough to save.
Result<int> acceptResourcePayment(Session& session, int code, const ResourcePaymentInput& input) {
    Outcome refused = checkMeterEdit(session);
    if (!refused.hasMessage())
        refused = checkReceiptNumber(input.numKv);
    if (refused.hasMessage())
        return Result<int>::failed(refused);
    const bool cash = needsCashQuestion(input.numKv);
    if (!input.datPl.isValid() || !usable(input.units) || !usable(input.summa) ||
        (cash && !input.cash))
        return Result<int>::failed(saveFailed());
    if (*input.units <= 0 && *input.summa <= 0)
        return Result<int>::failed(nothingPaid());
    QVariantMap row{{QStringLiteral("KOD_GAR"), session.kodGar},
                    {QStringLiteral("TIPOPER"), code},
                    {QStringLiteral("BEZNAL"), cash ? 0 : 1},
                    {QStringLiteral("DATPL"), QDateTime(input.datPl, QTime(0, 0))},
                    {QStringLiteral("NUMKV"), input.numKv},
                    {QStringLiteral("SUM_ED"), *input.units},
                    {QStringLiteral("SUMMA"), *input.summa},
                    {QStringLiteral("PRIM"), input.prim}};
    // unlessRowGone handles the RowGone thrown below when the payment was removed meanwhile.
    return unlessRowGone([&] {
        return asSave(guarded([&] {
            return session.tdm.unitOfWork([&](UnitOfWork& uow) {
                holdGarage(uow, session.kodGar);
                if (!input.kod) {
                    row.insert(QStringLiteral("NUMPP"), takePaymentNumber(uow));
                    return uow.insertNew(ds::PlatezRes(code), row);
                }
                row.insert(QStringLiteral("KOD"), *input.kod);
                // The update also matches KOD_GAR and TIPOPER, so a payment of another garage or
                // resource is not touched and counts as gone.
                const int n = uow.exec(
                    QStringLiteral("update PLATEZ set BEZNAL=:BEZNAL, DATPL=:DATPL, NUMKV=:NUMKV, "
                                   "SUM_ED=:SUM_ED, SUMMA=:SUMMA, PRIM=:PRIM where KOD=:KOD and "
                                   "KOD_GAR=:KOD_GAR and TIPOPER=:TIPOPER"),
                    row);
                if (n == 0)
                    throw RowGone{};     // removed meanwhile: the counter stays
                takePaymentNumber(uow);  // every accepted payment advances the counter
                return *input.kod;
            });
        }));
    });
}
