/*
 * Commands behind the dues charge window: texts for the three charge methods, opening a new or
 * stored charge, saving one charge for the session's garage, and bulk charging through a recorded
 * run that can be resumed. Single and bulk saves share chargeRow, which computes SUMMA from the
 * method, and chargeWork, which runs a unit of work and turns a refused computation into a failed
 * save. A bulk run checks the right and the amount, commits the purpose to its directory and
 * records the run. It then charges each garage in its own unit of work, tagged with the run's KOD.
 */
#include "billing/charge_commands.h"

#include "billing/billing_query.h"
#include "billing/billing_texts.h"
#include "billing/dues_tab.h"
#include "card/card_query.h"
#include "core/clock.h"
#include "core/guarded.h"
#include "core/rights.h"
#include "core/row_gone.h"
#include "core/session.h"
#include "data/datasets.h"
#include "data/directory_names.h"
#include "data/formatting.h"
#include "data/tdm.h"
#include "data/typed_values.h"

namespace {

struct MethodTexts {
    const char* button;
    const char* caption;
    const char* description;
    const char* defaultColumn;  // settings column offered in the box; none for a fixed sum
};

// texts() reads entry int(m) - 1, so these three entries follow the method values 1, 2 and 3 in
// order.
const MethodTexts kMethods[] = {
    {"Фиксированная сумма", "Сумма",
     "Начисление одинаковой суммы для всех гаражей\n\nВ поле Сумма укажите размер взноса", nullptr},
    {"Сумма за кв.м. * площадь гаража", "Ст-ть кв.м.",
     "Членский взнос = размер взноса за м2 * Площадь конкретного гаража\n\nВ поле Ст-ть кв.м. "
     "укажите величину взноса за 1 квадратный метр",
     "VZNOSM"},
    {"Исходя из суммы за станд-ю площадь", "Ст-ть станд.пл.",
     "Величина взноса зависит от соотношения площади текущего гаража и указаной \n"
     "в настройках стандартной площади.\n"
     "Членский взнос = X1 * (X2 / X3), где\n"
     "X1 - размер взноса за стандартную площадь\n"
     "X2 - площадь конкретного гаража\n"
     "X3 - площадь застройки стандартного гаража (из настроек)\n"
     "\n"
     "В поле Ст-ть станд.пл. укажите величину взноса за стандартную площадь.",
     "VZNOSP"},
};

// Precondition: int(m) is 1, 2 or 3.
const MethodTexts& texts(ChargeMethod m) {
    return kMethods[int(m) - 1];
}

// Thrown inside a unit of work when the charge cannot be computed: rolls it back.
struct ChargeRefused {};

// The NACHISL columns a save writes for a garage; SUMPER is left to the caller.
QVariantMap chargeRow(UnitOfWork& uow, const ChargeInput& in, double amount, int kodGar) {
    // Worked example for a 6 × 4 garage. Per square metre, an amount of 50 gives SUMMA 50 × 24 =
    // 1200. Per standard area with SPLOS 20, an amount of 1000 gives 1000 × 24 / 20 = 1200.
    double summa = amount;
    if (in.method == ChargeMethod::PerSquareMetre)
        summa = amount * garageArea(uow, kodGar);
    if (in.method == ChargeMethod::PerStandardArea) {
        const double splos = standardArea(uow).toDouble();
        // A null SPLOS reads as 0 here, so an unset standard area refuses the charge just as a
        // zero one does.
        if (splos == 0)
            throw ChargeRefused{};
        summa = amount * (garageArea(uow, kodGar) / splos);
    }
    // SUM_PL keeps the entered amount and TIP_PL the method, which openCharge reads back into the
    // form; SUMMA holds the computed sum.
    return {{QStringLiteral("KOD_GAR"), kodGar},
            {QStringLiteral("SROK"), in.srok.isValid() ? QVariant(in.srok) : QVariant()},
            {QStringLiteral("SUMMA"), summa},
            {QStringLiteral("NAZN"), in.nazn},
            {QStringLiteral("TIP_PL"), int(in.method)},
            {QStringLiteral("SUM_PL"), amount}};
}

// A new charge; one made by a bulk run names it (run 0: none), which marks its garage done
// in the run when it commits.
int insertCharge(UnitOfWork& uow, const ChargeInput& in, double amount, int kodGar, int run = 0) {
    QVariantMap row = chargeRow(uow, in, amount, kodGar);
    row.insert(QStringLiteral("SUMPER"), 0);
    // KOD_PAKET is written only when a run is given, so single charges leave it unset.
    if (run)
        row.insert(QStringLiteral("KOD_PAKET"), run);
    return uow.insertNew(ds::Nachis(), row);
}

// Runs one unit of work of a charge; a charge that cannot be computed is a failed save, and
// one whose garage (or, edited, itself) another copy removed is refused with rowGone().
template <class F>
Result<int> chargeWork(Session& session, F work) {
    try {
        // The catch covers ChargeRefused thrown from chargeRow, reporting it as the same failed
        // save as an unreadable amount.
        return unlessRowGone(
            [&] { return asSave(guarded([&] { return session.tdm.unitOfWork(work); })); });
    } catch (const ChargeRefused&) {
        return Result<int>::failed(saveFailed());
    }
}

Result<ChargeDialog> withPurposes(Session& session, ChargeDialog dialog) {
    Result<QStringList> names = guarded([&] { return directoryNames(session.tdm, ds::Spr_NV()); });
    if (!names)
        return Result<ChargeDialog>::failed(names.outcome);
    dialog.purposes = std::move(*names);
    // Purposes longer than kChargePurposeLength are left out of the list offered in the box.
    dialog.purposes.removeIf([](const QString& n) { return n.size() > kChargePurposeLength; });
    return Result<ChargeDialog>::of(std::move(dialog));
}

}  // namespace

QString chargeMethodButton(ChargeMethod method) {
    return QString::fromUtf8(texts(method).button);
}

QString chargeAmountCaption(ChargeMethod method) {
    return QString::fromUtf8(texts(method).caption);
}

QString chargeMethodDescription(ChargeMethod method) {
    return QString::fromUtf8(texts(method).description);
}

ChargeMethod chargeMethodOf(const QVariant& tipPl) {
    // A null TIP_PL, or any value other than 2 or 3, opens as a fixed sum.
    const int t = tipPl.isNull() ? 1 : tipPl.toInt();
    return t == 2 || t == 3 ? ChargeMethod(t) : ChargeMethod::Fixed;
}

QString bulkChargeCaption(int selected) {
    return bulkCaption(QString::fromUtf8(kChargeCaption), selected);
}

Result<QString> chargeMethodDefault(Session& session, ChargeMethod method) {
    const char* column = texts(method).defaultColumn;
    // A fixed sum has no settings column, so its default is an empty string.
    if (!column)
        return Result<QString>::of(QString());
    return guarded([&] {
        // Settings are read again first, so the box shows the value stored now.
        session.tdm.reopenSett();
        return decimalText(session.tdm.sett().value(QLatin1String(column)));
    });
}

Result<ChargeDialog> newCharge(Session& session) {
    ChargeDialog dialog;
    // A new charge is due today at midnight, the form that garagesHoldingCharge matches by day.
    dialog.values.srok = QDateTime(session.clock.today(), QTime(0, 0));
    // The accept button follows the ZK right at its edit level; openCharge sets it the same way.
    dialog.canAccept = hasRight(session.prv, Right::ZK, editLevel(Right::ZK));
    return withPurposes(session, std::move(dialog));
}

Result<ChargeDialog> openCharge(Session& session, int kod) {
    Result<QVariantMap> row = guarded([&] { return session.tdm.rowByKod(ds::Nachis(), kod); });
    if (!row)
        return Result<ChargeDialog>::failed(row.outcome);
    // A charge removed since the list was read comes back as an empty row and is refused as a
    // failed save.
    if (row->isEmpty())
        return Result<ChargeDialog>::failed(saveFailed());
    ChargeDialog dialog;
    ChargeInput& v = dialog.values;
    v.kod = kod;
    v.method = chargeMethodOf(row->value(QStringLiteral("TIP_PL")));
    v.amount = decimalText(row->value(QStringLiteral("SUM_PL")));
    v.srok = row->value(QStringLiteral("SROK")).toDateTime();
    v.nazn = row->value(QStringLiteral("NAZN")).toString();
    dialog.canAccept = hasRight(session.prv, Right::ZK, editLevel(Right::ZK));
    return withPurposes(session, std::move(dialog));
}

Result<int> acceptCharge(Session& session, const ChargeInput& input) {
    const Outcome refused = checkDuesEdit(session);
    if (refused.hasMessage())
        return Result<int>::failed(refused);
    double amount = 0;
    if (!readDecimal(input.amount, amount))
        return Result<int>::failed(saveFailed());
    Result<int> saved = chargeWork(session, [&](UnitOfWork& uow) {
        // Holding the garage, adding the purpose to its directory and writing the charge happen in
        // one unit of work, so they commit or roll back together.
        holdGarage(uow, session.kodGar);
        addDirectoryName(uow, ds::Spr_NV(), input.nazn);
        // No kod means a new charge. Otherwise the stored row is updated in place and keeps its
        // KOD_GAR and SUMPER.
        if (!input.kod)
            return insertCharge(uow, input, amount, session.kodGar);
        QVariantMap row = chargeRow(uow, input, amount, session.kodGar);
        row.insert(QStringLiteral("KOD"), *input.kod);
        const int n =
            uow.exec(QStringLiteral("update NACHISL set SROK=:SROK, SUMMA=:SUMMA, NAZN=:NAZN, "
                                    "TIP_PL=:TIP_PL, SUM_PL=:SUM_PL where KOD=:KOD"),
                     row);
        if (n == 0)
            throw RowGone{};  // removed meanwhile: nothing to edit
        return *input.kod;
    });
    return saved;
}

namespace {

// The charge of a recorded run over garages, each garage's charge and done mark committed
// together.
BulkCharge chargeGarages(Session& session, const ChargeInput& input, double amount,
                         const QList<int>& garages, int run, Progress& progress) {
    // Each garage gets its own chargeWork, so each garage's charge commits or fails on its own.
    // requireGarage runs first in that unit of work.
    return chargeRecorded(session, run, garages, progress, [&](int kodGar) {
        return chargeWork(session,
                          [&](UnitOfWork& uow) {
                              requireGarage(uow, kodGar);
                              return insertCharge(uow, input, amount, kodGar, run);
                          })
            .outcome;
    });
}

}  // namespace

BulkCharge acceptBulkCharge(Session& session, const ChargeInput& input, const QList<int>& garages,
                            Progress& progress, RunRecord record) {
    BulkCharge run;
    // The checks run in the same order as a single save: the right first, then the amount.
    run.outcome = checkDuesEdit(session);
    if (run.outcome.hasMessage())
        return run;
    double amount = 0;
    if (!readDecimal(input.amount, amount)) {
        run.outcome = saveFailed();
        return run;
    }
    // The purpose is committed once before any garage, outside the per-garage units of work.
    run.outcome = guarded([&] { commitDirectoryNames(session.tdm, {{ds::Spr_NV(), input.nazn}}); });
    if (run.outcome.hasMessage())
        return run;
    BulkRun rec;
    rec.kind = BulkKind::Charge;
    rec.srok = input.srok;
    rec.amount = amount;
    rec.method = int(input.method);
    rec.text = input.nazn;
    run.outcome = startRecordedRun(session, rec, garages, record);
    if (run.outcome.hasMessage())
        return run;
    // rec.kod is read only after the run has been started, and it tags every charge the run makes.
    return chargeGarages(session, input, amount, garages, rec.kod, progress);
}

Result<std::optional<InterruptedRun>> interruptedCharge(Session& session) {
    if (checkDuesEdit(session).hasMessage())
        return Result<std::optional<InterruptedRun>>::of(std::nullopt);  // not his to go on with
    return interruptedRun(session, BulkKind::Charge);
}

BulkCharge resumeBulkCharge(Session& session, const InterruptedRun& found, Progress& progress) {
    BulkCharge run;
    run.outcome = checkDuesEdit(session);
    if (run.outcome.hasMessage())
        return run;
    ChargeInput input;
    // The input is rebuilt from the recorded run, and its recorded amount is passed as a number,
    // so the resumed charges are computed like the first ones.
    input.method = chargeMethodOf(found.run.method);
    input.srok = found.run.srok;
    input.nazn = found.run.text;
    // Only found.left is charged, under the run's own KOD.
    return chargeGarages(session, input, found.run.amount, found.left, found.run.kod, progress);
}
