#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include "core/outcome.h"

class Sheet;
struct OverviewReport;
struct Session;

// A picture of the overview to be saved beside its sheet: "платежи" gives
// "Сводка <date time> - платежи.png".
struct OverviewPicture {
    QString name;
    QByteArray png;
};

// The overview's tables on one sheet under its title and the time it was read: the totals
// per service, the months, the largest debtors. Money as numbers shown to kopecks.
Sheet overviewSheet(const OverviewReport& report);

// "Сохранить": the cash right to view, then the sheet and the pictures saved under Export/
// with one name, and the sheet opened. "Ошибка создания отчёта!" when a file could not be
// written; then none of them is left.
Outcome saveOverview(Session& session, const OverviewReport& report,
                     const QList<OverviewPicture>& pictures);
