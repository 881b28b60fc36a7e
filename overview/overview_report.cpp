/*
 * Checks the board's choice of months and services, reads the overview through the two queries,
 * and turns the result into the texts, captions and axis values used by the window, the sheet and
 * the printed page. Only loadOverview touches the session. The other functions work only on a
 * report or its choice, so the window and the exported sheet give the same texts for the same
 * report.
 */
#include "overview/overview_report.h"

#include <algorithm>
#include <cmath>
#include "core/clock.h"
#include "core/rights.h"
#include "core/session.h"
#include "data/formatting.h"
#include "data/resources.h"
#include "data/settings_row.h"

namespace {

const char* const kShortMonths[] = {"янв", "фев", "мар", "апр", "май", "июн",
                                    "июл", "авг", "сен", "окт", "ноя", "дек"};
const char* const kMonths[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                               "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};

// Counts both end months and ignores the days: March to May of one year gives 5 - 3 + 1 = 3, and
// November to the next February gives 12 + 2 - 11 + 1 = 4. A last month before the first gives 0
// or less.
int monthsBetween(const QDate& from, const QDate& to) {
    return (to.year() - from.year()) * 12 + to.month() - from.month() + 1;
}

QString longMonthText(const QDate& d) {
    return QString::fromUtf8(kMonths[d.month() - 1]) + QLatin1Char(' ') + QString::number(d.year());
}

}  // namespace

// The period is twelve whole months ending with today's: a today in June gives the first of June
// and the first of July of the year before. Dues (code 1) always come first, then each resource
// whose settings flag is on, in kResources' order.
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
    // The right is checked before the choice, so a user without it is refused even for an empty or
    // wrong choice.
    const Outcome refused = checkRight(session.prv, Right::ZK, kLevelView);
    if (refused.hasMessage())
        return Result<OverviewReport>::failed(refused);
    auto bad = [](const char* text) {
        return Result<OverviewReport>::failed(Outcome::information(QString::fromUtf8(text)));
    };
    if (choice.services.isEmpty())
        return bad(kOverviewNoService);
    // Invalid dates and a last month before the first get the same message; a period of one month
    // (count 1) passes.
    if (!choice.from.isValid() || !choice.to.isValid() || monthsBetween(choice.from, choice.to) < 1)
        return bad(kOverviewBadPeriod);
    if (monthsBetween(choice.from, choice.to) > kOverviewMaxMonths)
        return bad(kOverviewLongPeriod);

    OverviewReport report;
    report.choice = choice;
    // The time is taken before either query runs, so it marks when reading began.
    report.made = session.clock.now();
    // A failure of either query returns its outcome and no partial report; the debtors list uses
    // the default count of twenty.
    Result<OverviewDebts> debts = overviewDebts(session, choice.services);
    if (!debts)
        return Result<OverviewReport>::failed(debts.outcome);
    report.totals = std::move(debts->totals);
    report.debtors = std::move(debts->debtors);
    Result<std::vector<MonthFigures>> months =
        overviewMonths(session, choice.from, choice.to, choice.services);
    if (!months)
        return Result<OverviewReport>::failed(months.outcome);
    report.months = std::move(*months);
    return Result<OverviewReport>::of(std::move(report));
}

// The total line's debtor count comes from totals.debtors rather than a sum of the services, so a
// garage owing for two services counts once; owed and overpaid are summed. The total line always
// comes last, even when no service is given.
QVector<OverviewTotalsLine> overviewTotalsLines(const OverviewTotals& totals) {
    QVector<OverviewTotalsLine> lines;
    OverviewTotalsLine all{QStringLiteral("Всего"), 0, 0, totals.debtors, true};
    for (const ServiceTotals& s : totals.services) {
        lines.append({overviewServiceName(s.code), s.owed, s.overpaid, s.debtors, false});
        all.owed += s.owed;
        all.overpaid += s.overpaid;
    }
    lines.append(all);
    return lines;
}

QStringList overviewTotalsTexts(const OverviewTotalsLine& line) {
    return {line.service, groupedMoneyText(line.owed), groupedMoneyText(line.overpaid),
            groupedCountText(line.debtors)};
}

QStringList overviewTotalsHeaders() {
    return {QStringLiteral("Услуга"), QStringLiteral("Долг"), QStringLiteral("Переплата"),
            QStringLiteral("Должников")};
}

QStringList overviewMonthsHeaders() {
    return {QStringLiteral("Месяц"),       QStringLiteral("Наличные"),
            QStringLiteral("Безналичные"), QStringLiteral("Поступило всего"),
            QStringLiteral("Начислено"),   QStringLiteral("Долг по взносам")};
}

QStringList overviewDebtorsHeaders() {
    return {QStringLiteral("№ гаража"), QStringLiteral("Ответственный владелец"),
            QStringLiteral("Телефон"), QStringLiteral("Долг")};
}

// For lo 0 and hi 12 000, raw is 2 400 and magnitude 1 000. The step is 2 500, the first of 1, 2,
// 2.5 and 5 thousand at or above raw. The ticks are 0, 2 500, ..., 12 500.
QVector<double> overviewAxisTicks(double lo, double hi) {
    lo = std::min(lo, 0.0);
    hi = std::max(hi, 0.0);
    if (hi - lo < 1)
        hi = lo + 1000;  // nothing to show yet: an axis of a thousand roubles
    const double raw = (hi - lo) / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10 * magnitude;
    for (const double f : {1.0, 2.0, 2.5, 5.0})
        if (f * magnitude >= raw) {
            step = f * magnitude;
            break;
        }
    QVector<double> ticks;
    // floor puts the first tick at or below lo: lo -3 000 with a step of 2 500 starts at -5 000.
    const double first = std::floor(lo / step);
    // The loop adds ticks while the previous one is below hi, so the last tick is the first at or
    // above hi; with hi 10 000 and step 2 000 it stops at 10 000 exactly, since the step/1e6
    // margin keeps a tick equal to hi from adding one more.
    for (double i = first; (i - 1) * step < hi - step / 1e6; ++i)
        ticks.append(i == 0 ? 0.0 : i * step);
    return ticks;
}

// Any code that is not a resource, not only 1, is named as dues.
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
