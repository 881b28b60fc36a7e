#include "overview/overview_report.h"

#include "core/clock.h"
#include "core/rights.h"
#include "core/session.h"
#include "data/resources.h"
#include "data/settings_row.h"

namespace {

const char* const kShortMonths[] = {"янв", "фев", "мар", "апр", "май", "июн",
                                    "июл", "авг", "сен", "окт", "ноя", "дек"};
const char* const kMonths[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                               "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};

int monthsBetween(const QDate& from, const QDate& to) {
    return (to.year() - from.year()) * 12 + to.month() - from.month() + 1;
}

QString longMonthText(const QDate& d) {
    return QString::fromUtf8(kMonths[d.month() - 1]) + QLatin1Char(' ') + QString::number(d.year());
}

}  // namespace

OverviewChoice defaultOverviewChoice(const QDate& today, const QVariantMap& settRow) {
    OverviewChoice c;
    c.to = QDate(today.year(), today.month(), 1);
    c.from = c.to.addMonths(-11);
    c.services = {1};
    for (const ResourceDef& r : kResources)
        if (serviceOn(settRow, r.settingsFlag))
            c.services << r.code;
    return c;
}

Result<OverviewReport> loadOverview(Session& session, const OverviewChoice& choice) {
    const Outcome refused = checkRight(session.prv, Right::ZK, kLevelView);
    if (refused.hasMessage())
        return Result<OverviewReport>::failed(refused);
    auto bad = [](const char* text) {
        return Result<OverviewReport>::failed(Outcome::information(QString::fromUtf8(text)));
    };
    if (choice.services.isEmpty())
        return bad(kOverviewNoService);
    if (!choice.from.isValid() || !choice.to.isValid() || monthsBetween(choice.from, choice.to) < 1)
        return bad(kOverviewBadPeriod);
    if (monthsBetween(choice.from, choice.to) > kOverviewMaxMonths)
        return bad(kOverviewLongPeriod);

    OverviewReport report;
    report.choice = choice;
    report.made = session.clock.now();
    Result<OverviewTotals> totals = overviewTotals(session, choice.services);
    if (!totals)
        return Result<OverviewReport>::failed(totals.outcome);
    report.totals = std::move(*totals);
    Result<std::vector<MonthFigures>> months =
        overviewMonths(session, choice.from, choice.to, choice.services);
    if (!months)
        return Result<OverviewReport>::failed(months.outcome);
    report.months = std::move(*months);
    Result<RowSet> debtors = overviewDebtors(session, choice.services);
    if (!debtors)
        return Result<OverviewReport>::failed(debtors.outcome);
    report.debtors = std::move(*debtors);
    return Result<OverviewReport>::of(std::move(report));
}

QString overviewServiceName(int code) {
    return isResource(code) ? QString::fromUtf8(resourceOf(code).name)
                            : QStringLiteral("Членские взносы");
}

QString overviewMonthText(const QDate& month) {
    return QString::fromUtf8(kShortMonths[month.month() - 1]) + QLatin1Char(' ') +
           QString::number(month.year());
}

QString overviewPeriodText(const OverviewChoice& choice) {
    return longMonthText(choice.from) + QStringLiteral(" - ") + longMonthText(choice.to);
}
