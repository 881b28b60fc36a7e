/*
 * Implements the cash journal tab's commands. Each command first checks the ZK right: view level
 * to read, edit level to change. It then runs its database work inside guarded, so a database
 * failure comes back as the Result's outcome. Edit and delete re-read the stored TIPOPER, so only
 * type-6 rows are touched, whatever the list showed. Saving checks the typed amount, then in one
 * unit of work adds the purpose, takes a payment number, and inserts or updates the PLATEZ row.
 * The reports build a fixed list of rows and fill it from the grouped sums.
 */
#include "cash/cash_commands.h"

#include "billing/billing_texts.h"
#include "cash/cash_journal.h"
#include "core/clock.h"
#include "core/guarded.h"
#include "core/rights.h"
#include "core/row_gone.h"
#include "core/session.h"
#include "data/datasets.h"
#include "data/directory_names.h"
#include "data/formatting.h"
#include "data/resources.h"
#include "data/running_number.h"
#include "data/tdm.h"
#include "data/typed_values.h"

namespace {

// The TIPOPER of a cash operation. The same 6 is also written literally in the SQL texts below and
// in cash_query.cpp, so they must change together.
constexpr int kCashOperation = 6;

// Edit-level check shared by new, edit, save and delete; the returned outcome carries a message
// only when the right is refused.
Outcome refusedChange(const Session& session) {
    return checkRight(session.prv, Right::ZK, kLevelEdit);
}

// The operation's type as stored now, not as the list showed it; nothing for a row that
// is gone. Throws fb::DbError.
std::optional<int> storedType(TDM& dm, int kod) {
    const QVariant t = dm.scalar(QStringLiteral("select TIPOPER from PLATEZ where KOD=:KOD"),
                                 {{QStringLiteral("KOD"), kod}});
    return t.isNull() ? std::nullopt : std::optional<int>(t.toInt());
}

// Whether kod is a cash operation as stored now. Throws fb::DbError.
bool isCashOperation(TDM& dm, std::optional<int> kod) {
    // An empty kod short-circuits without a query, and an empty stored type never equals 6, so a
    // gone row counts as not cash.
    return kod && storedType(dm, *kod) == kCashOperation;
}

// Shortens the failure return in commands whose Result type differs from guarded's.
template <class T>
Result<T> failedWith(const Outcome& why) {
    return Result<T>::failed(why);
}

// Another copy deleted the operation while it was open here: the save is undone.
struct OperationGone {};

// The edit of a cash operation as stored now. Its time of day stays, so an edit does not
// move it within its day; its running number stays too. Throws OperationGone, fb::DbError.
KassaSaved updateCashOperation(UnitOfWork& uow, int kod, const QDate& date, QVariantMap row) {
    // TIPOPER=6 in the select means a row whose type changed meanwhile also counts as gone.
    const RowSet stored =
        uow.select(QStringLiteral("select NUMPP, DATPL from PLATEZ where KOD=:KOD and TIPOPER=6"),
                   {{QStringLiteral("KOD"), kod}});
    if (stored.rowCount() == 0)
        throw OperationGone{};
    // The stored time of day is kept when the date changes. For example, an operation stored at
    // 14:30 and moved to another day is still at 14:30; a null or invalid time falls back to
    // midnight.
    const QTime time = stored.value(0, QStringLiteral("DATPL")).toDateTime().time();
    row.insert(QStringLiteral("KOD"), kod);
    row.insert(QStringLiteral("DATPL"), QDateTime(date, time.isValid() ? time : QTime(0, 0)));
    // The update also filters on TIPOPER=6, so it cannot touch a garage payment even with a wrong
    // kod.
    uow.exec(cashOperationUpdateSql(), row);
    return KassaSaved{kod, stored.value(0, QStringLiteral("NUMPP")).toInt()};
}

}  // namespace

// Refused without the view right before any query runs.
Result<RowSet> openCashJournal(Session& session, const CashJournalQuery& query) {
    const Outcome refused = checkRight(session.prv, Right::ZK, kLevelView);
    if (refused.hasMessage())
        return failedWith<RowSet>(refused);
    return guarded([&] { return loadCashJournal(session.tdm, query); });
}

// Resource names come first, in kResources order, then the directory's names; no right is checked
// here.
Result<QStringList> cashPurposeFilterNames(Session& session) {
    return guarded([&] {
        QStringList names;
        for (const ResourceDef& r : kResources)
            names << QString::fromUtf8(r.name);
        names << directoryNames(session.tdm, ds::Spr_NV());
        return names;
    });
}

Result<KassaForm> newCashOperation(Session& session) {
    const Outcome refused = refusedChange(session);
    if (refused.hasMessage())
        return failedWith<KassaForm>(refused);
    // The other fields keep KassaInput's defaults: expense and non-cash.
    return guarded([&] {
        KassaForm form;
        form.input.date = session.clock.today();
        form.purposes = directoryNames(session.tdm, ds::Spr_NV());
        return form;
    });
}

Result<KassaForm> editCashOperation(Session& session, std::optional<int> kod) {
    const Outcome refused = refusedChange(session);
    if (refused.hasMessage())
        return failedWith<KassaForm>(refused);
    // An empty optional means the row is missing or not a cash operation and becomes
    // kOnlyCashEdit; a failed read passes its own outcome on.
    Result<std::optional<KassaForm>> read = guarded([&]() -> std::optional<KassaForm> {
        if (!isCashOperation(session.tdm, kod))
            return std::nullopt;
        const QVariantMap row = session.tdm.rowByKod(ds::Platez(), *kod);
        KassaForm form;
        KassaInput& in = form.input;
        in.kod = kod;
        in.nonCash = row.value(QStringLiteral("BEZNAL")).toInt() != 0;
        const double summa = row.value(QStringLiteral("SUMMA")).toDouble();
        // The sign of SUMMA carries the direction. For example, SUMMA -150 gives expense true and
        // the amount text of 150, since the dialog's amount is never signed.
        in.expense = summa < 0;
        in.summa = decimalText(in.expense ? -summa : summa);
        // KTOOPL is loaded for income only, matching the dialog, which shows "Оплатил" for income
        // alone.
        if (!in.expense)
            in.ktoopl = row.value(QStringLiteral("KTOOPL")).toString();
        in.date = row.value(QStringLiteral("DATPL")).toDate();
        in.numKv = row.value(QStringLiteral("NUMKV")).toString();
        in.naz = row.value(QStringLiteral("NAZ")).toString();
        in.prim = row.value(QStringLiteral("PRIM")).toString();
        form.purposes = directoryNames(session.tdm, ds::Spr_NV());
        return form;
    });
    if (!read)
        return failedWith<KassaForm>(read.outcome);
    if (!*read)
        return failedWith<KassaForm>(Outcome::information(QString::fromUtf8(kOnlyCashEdit)));
    return Result<KassaForm>::of(std::move(**read));
}

Result<KassaSaved> saveCashOperation(Session& session, const KassaInput& input) {
    const Outcome refused = refusedChange(session);
    if (refused.hasMessage())
        return failedWith<KassaSaved>(refused);
    double amount = 0;
    // An unreadable amount or an invalid date is reported as saveFailed before anything is
    // written.
    if (!readDecimal(input.summa, amount) || !input.date.isValid())
        return failedWith<KassaSaved>(saveFailed());
    // Zero or a negative typed amount is refused; the direction comes only from the expense flag.
    if (amount <= 0)
        return failedWith<KassaSaved>(nothingPaid());
    // For example, an expense typed as 200 is stored as -200, and an income typed as 200 as 200.
    const double summa = input.expense ? -amount : amount;
    // The try sits outside guarded because OperationGone is not a database error; it leaves the
    // unit of work, which is then rolled back.
    try {
        return asSave(guarded([&] {
            return session.tdm.unitOfWork([&](UnitOfWork& uow) {
                addDirectoryName(uow, ds::Spr_NV(), input.naz);
                // A number is taken for edits too, so the counter advances, but an edit reports
                // and keeps its stored NUMPP.
                const int number = takePaymentNumber(uow);
                // KTOOPL is written as the input holds it for both directions.
                QVariantMap row{{QStringLiteral("BEZNAL"), input.nonCash ? 1 : 0},
                                {QStringLiteral("SUMMA"), summa},
                                {QStringLiteral("NUMKV"), input.numKv},
                                {QStringLiteral("NAZ"), input.naz},
                                {QStringLiteral("PRIM"), input.prim},
                                {QStringLiteral("KTOOPL"), input.ktoopl}};
                if (!input.kod) {
                    // A new cash operation belongs to no garage (KOD_GAR -1), has no units (SUM_ED
                    // 0) and is dated at midnight.
                    row.insert(QStringLiteral("KOD_GAR"), -1);
                    row.insert(QStringLiteral("TIPOPER"), kCashOperation);
                    row.insert(QStringLiteral("NUMPP"), number);
                    row.insert(QStringLiteral("SUM_ED"), 0);
                    row.insert(QStringLiteral("DATPL"), QDateTime(input.date, QTime(0, 0)));
                    return KassaSaved{uow.insertNew(ds::Platez(), row), number};
                }
                return updateCashOperation(uow, *input.kod, input.date, row);
            });
        }));
    } catch (const OperationGone&) {
        // Rolled back: neither the purpose nor the number stays.
        return failedWith<KassaSaved>(rowGone());
    }
}

Change deleteCashOperation(Session& session, std::optional<int> kod) {
    const Outcome refused = refusedChange(session);
    if (refused.hasMessage())
        return {refused, false};
    // An empty kod gives false here, so an empty journal gets kOnlyCashDelete rather than a
    // confirmation.
    const Result<bool> cash = guarded([&] { return isCashOperation(session.tdm, kod); });
    if (!cash)
        return {cash.outcome, false};
    if (!*cash)
        return {Outcome::information(QString::fromUtf8(kOnlyCashDelete)), false};
    // The type check above and this delete are separate steps. The delete therefore repeats
    // TIPOPER=6 in case the row changed between them.
    return confirmedDelete(session, Right::ZK, kod, [](UnitOfWork& uow, int key) {
        // Never a payment of a garage, whatever became of the row meanwhile.
        uow.exec(QStringLiteral("delete from PLATEZ where KOD=:KOD and TIPOPER=6"),
                 {{QStringLiteral("KOD"), key}});
    });
}

QString PaymentReport::totalText() const {
    return QStringLiteral("Итоговая сумма: ") + groupedMoneyText(total);
}

// The rows are fixed and ordered: dues (1), each resource, then type 6. A type with no payments in
// the period keeps count 0 and a null sum.
Result<PaymentReport> paymentReport(Session& session, const JournalPeriod& period) {
    return guarded([&] {
        const RowSet sums = session.tdm.select(
            paymentReportSql(),
            {{QStringLiteral("D1"), period.d1()}, {QStringLiteral("D2"), period.d2()}});
        PaymentReport report;
        report.rows.append({1, QStringLiteral("Членские взносы"), 0, {}});
        for (const ResourceDef& r : kResources)
            report.rows.append({r.code, QString::fromUtf8(r.name), 0, {}});
        report.rows.append({kCashOperation, QStringLiteral("Прочие платежи"), 0, {}});
        for (PaymentReportRow& row : report.rows) {
            const int at = sums.findRow(QStringLiteral("TIPOPER"), row.tipoper);
            if (at < 0)
                continue;
            row.count = sums.value(at, QStringLiteral("CNT")).toInt();
            row.sum = sums.value(at, QStringLiteral("SM"));
            if (!row.sum.isNull()) {
                // The total adds the unrounded sums; each row's displayed sum is rounded
                // separately by moneyTotal.
                report.total += row.sum.toDouble();
                row.sum = moneyTotal(row.sum.toDouble());
            }
        }
        return report;
    });
}

Result<RowSet> meterReport(Session& session, int tipres) {
    // No query is run for a code that is not a resource.
    if (!isResource(tipres)) {
        // No reading has another type: the list is empty, with its columns.
        RowSet empty;
        for (const char* c : {"NUMGAR", "NUMGARN", "NUMRD", "FIO", "KOD_GAR", "NOVPOK", "DAT"})
            empty.addColumn(QLatin1String(c));
        return Result<RowSet>::of(std::move(empty));
    }
    return guarded([&] {
        return session.tdm.open(ds::Pokaz(), {{QStringLiteral("TIP"), tipres}});
    });
}
