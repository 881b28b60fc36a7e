/*
 * Backs the charge deletion window. It fills the year list and the purpose list, builds the search
 * over the charges from the typed year and the chosen purpose, and deletes the selected charges.
 * Deletion first checks the cash right, then counts the payments that will go so the question can
 * name them. Only after Yes does it remove charges and payments together, in a unit of work
 * separate from the read that counted them.
 */
#include "billing/charge_deletion.h"

#include <QSet>
#include "billing/billing_query.h"
#include "billing/dues_tab.h"
#include "core/guarded.h"
#include "core/prompter.h"
#include "core/session.h"
#include "data/datasets.h"
#include "data/directory_names.h"
#include "data/tdm.h"
#include "data/unit_of_work.h"

namespace {

// deletionYears also lists this many years before the current one, so there are 21 entries: year Y
// gives Y down to Y−20.
constexpr int kYearsBack = 20;

// A year as typed: up to four digits, blanks around them ignored.
std::optional<int> typedYear(const QString& text) {
    // Every character is checked as an ASCII digit before toInt, so a sign, an inner blank or a
    // fifth digit gives nullopt: " 2024 " gives 2024, while "20a4" and "12345" give nothing.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 4)
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return t.toInt();
}

// The dues payments of the charges, which go with them.
int paymentsOf(UnitOfWork& uow, const QList<int>& charges) {
    // The set makes each lookup cheap, and a charge listed twice is counted only once.
    const QSet<int> wanted(charges.cbegin(), charges.cend());
    // Counts are taken for every charge in PLATEZ and filtered here, so the query binds no list of
    // keys.
    const RowSet rows = uow.select(
        QStringLiteral("select KOD_NACH, count(*) from PLATEZ where TIPOPER=1 and KOD_NACH is "
                       "not null group by KOD_NACH"));
    int n = 0;
    for (int r = 0; r < rows.rowCount(); ++r)
        if (wanted.contains(rows.value(r, 0).toInt()))
            n += rows.value(r, 1).toInt();
    return n;
}

}  // namespace

QStringList deletionYears(const QDate& today) {
    QStringList years;
    for (int i = 0; i <= kYearsBack; ++i)
        years << QString::number(today.year() - i);
    return years;
}

Result<QStringList> chargePurposes(Session& session) {
    return guarded([&] { return directoryNames(session.tdm, ds::Spr_NV()); });
}

Result<RowSet> searchCharges(Session& session, const ChargeSearch& search) {
    QStringList conditions;
    QVariantMap params;
    if (!search.purpose.isEmpty()) {
        conditions << QStringLiteral("a.NAZN=:NAZN");
        params.insert(QStringLiteral("NAZN"), search.purpose);
    }
    // A year of blanks only adds no condition; anything else must pass typedYear or the search is
    // refused.
    if (!search.year.trimmed().isEmpty()) {
        const std::optional<int> year = typedYear(search.year);
        if (!year)
            return Result<RowSet>::failed(Outcome::warning(QString::fromUtf8(kBadYearMessage)));
        conditions << QStringLiteral("extract(year from cast(a.SROK as date))=:GOD");
        params.insert(QStringLiteral("GOD"), *year);
    }
    QString sql = ds::dbDelNachisl().selectSql;
    if (!conditions.isEmpty())
        sql += QStringLiteral("\nwhere ") + conditions.join(QStringLiteral(" and "));
    return guarded([&] { return session.tdm.select(sql, params); });
}

Change deleteSelectedCharges(Session& session, const QList<int>& charges) {
    if (charges.isEmpty())
        return {};
    // Charges and payments are the cash desk's records: removing them takes its change right.
    const Outcome refused = checkDuesEdit(session);
    if (refused.hasMessage())
        return {refused, false};
    const Result<int> payments = guarded([&] {
        return session.tdm.readOnly([&](UnitOfWork& uow) { return paymentsOf(uow, charges); });
    });
    if (!payments)
        return {payments.outcome, false};
    // Payments go with their charges and nothing brings them back: No is the default.
    if (!session.prompter.confirmIrreversible(
            deleteChargesQuestion(int(charges.size()), *payments)))
        return {};
    const Outcome failed = guarded([&] {
        session.tdm.unitOfWork([&](UnitOfWork& uow) { removeChargesWithPayments(uow, charges); });
    });
    return {failed, !failed.hasMessage()};
}

QString deleteChargesQuestion(int charges, int payments) {
    return QString::fromUtf8(kConfirmDeleteCharges) +
           QStringLiteral("\nБудет удалено начислений: %1, платежей по ним: %2.")
               .arg(charges)
               .arg(payments);
}
