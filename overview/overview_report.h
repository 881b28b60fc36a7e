#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>
#include "core/outcome.h"
#include "data/row_set.h"
#include "overview/overview_query.h"

struct Session;

// What the board chose at the top of the overview: the months of the charts and the
// services every figure is about (1 dues, 2..5 the resources).
struct OverviewChoice {
    QDate from;  // a day of the first month
    QDate to;    // a day of the last month
    QList<int> services;
};

// The overview as it opens: the twelve months up to today's, dues and the resources the
// cooperative has switched on in its settings.
OverviewChoice defaultOverviewChoice(const QDate& today, const QVariantMap& settRow);

// The longest period the charts take, in months (ten years).
inline constexpr int kOverviewMaxMonths = 120;
inline constexpr char kOverviewNoService[] = "Выберите хотя бы одну услугу.";
inline constexpr char kOverviewBadPeriod[] = "Начало периода не может быть позже его конца.";
inline constexpr char kOverviewLongPeriod[] = "Период сводки - не больше десяти лет.";

// Everything the overview shows, read at one moment.
struct OverviewReport {
    OverviewChoice choice;
    QDateTime made;                    // when it was read
    OverviewTotals totals;             // owed and overpaid now, per service chosen
    std::vector<MonthFigures> months;  // the months of the period, one each
    RowSet debtors;                    // the twenty who owe most (KOD, NUMGAR, FIO, TEL, DEBT)
};

// Reads the overview for the choice: refused without the cash right to view; the choice
// checked first (a service, a period of at most ten years that does not end before it
// starts).
Result<OverviewReport> loadOverview(Session& session, const OverviewChoice& choice);

// A line of the totals table: a service chosen, then "Всего" (the sums, and the garages that
// owe for any of them).
struct OverviewTotalsLine {
    QString service;
    double owed = 0;
    double overpaid = 0;
    int debtors = 0;
    bool total = false;
};
QVector<OverviewTotalsLine> overviewTotalsLines(const OverviewTotals& totals);
// A line as the window and the page show it: the service, money as the program writes it,
// the number of debtors.
QStringList overviewTotalsTexts(const OverviewTotalsLine& line);

// The captions of the tables, as the window, the sheet and the page show them.
QStringList overviewTotalsHeaders();  // "Услуга", "Долг", "Переплата", "Должников"
QStringList overviewMonthsHeaders();  // "Месяц", "Наличные", "Безналичные", ...
QStringList overviewDebtorsHeaders();  // "№ гаража", "Ответственный владелец", ...

// Round values for a money axis from lo to hi (0 included), four to eight of them, the
// first at or below lo and the last at or above hi: 0, 2 500, 5 000, ...
QVector<double> overviewAxisTicks(double lo, double hi);

// "Членские взносы" for 1, the resource's name for 2..5.
QString overviewServiceName(int code);
// A month as the charts and the sheet name it: "янв 2026".
QString overviewMonthText(const QDate& month);
// The period under the title: "январь 2026 - декабрь 2026".
QString overviewPeriodText(const OverviewChoice& choice);
