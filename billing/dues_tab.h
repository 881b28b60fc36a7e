#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include "core/change.h"
#include "core/outcome.h"
#include "data/row_set.h"

class UnitOfWork;
struct Session;

inline constexpr char kConfirmDeleteCharge[] =
    "Вы действительно хотите удалить запись?\nЕсли применялась переплата, она будет возвращена.";

// One row of the charges grid of the dues tab.
struct ChargeLine {
    int kod = 0;
    QDateTime srok;          // "Срок до"
    double summa = 0;        // "Сумма"
    QString nazn;            // "Назначение"
    double paid = 0;         // "Уплачено": its dues payments, 0 when none or negative
    double difference = 0;   // paid − SUMMA: negative while a debt remains
    QString differenceText;  // "Разность": |difference|, or "+" and the overpaid part
    int tone = 0;            // -1 red (debt), +1 green (overpaid), 0 settled
};

// The charges of the session's garage, newest first, with what was paid on each.
Result<QList<ChargeLine>> loadChargeLines(Session& session);

// The row of the oldest charge (earliest "Срок до"; of equal ones, the one further down)
// that still has a debt: the one a payment is most likely for. -1 when every charge is paid.
int oldestUnpaidRow(const QList<ChargeLine>& lines);

// The dues payments of charge kodNach, newest first (Platez_CV).
Result<RowSet> loadPayments(Session& session, int kodNach);

// The balance boxes of the tab and the card, from the garage's dues balance d.
struct DuesBalance {
    QString pereplata = QStringLiteral("0");  // "Переплата"
    QString dolg = QStringLiteral("0");       // "Долг"
    QString vznosy = QStringLiteral("0");     // the card's "Взносы"
    double perChv = 0;                        // PerChv: d itself
};
DuesBalance duesBalance(double d);
// The same for the session's garage as stored now.
Result<DuesBalance> loadDuesBalance(Session& session);

// "Добавить начисление" and "Добавить платёж ...": the cash right at its change level.
Outcome checkDuesEdit(const Session& session);

// "Удалить начисление и платежи": the cash right, a focused charge, kConfirmDeleteCharge
// (only Yes goes on), then the charge with all its dues payments in one unit of work.
Change deleteChargeWithPayments(Session& session, std::optional<int> focused);

// "Удалить платёж": the cash right, a focused payment, the usual question, then the row.
Change deletePayment(Session& session, std::optional<int> focused);

// Asks question (Yes/No) and runs remove in one unit of work: the shape of every bulk or
// cascading removal of the dues; no answer of Yes changes nothing.
Change confirmedRemoval(Session& session, const char* question,
                        const std::function<void(UnitOfWork&)>& remove);
