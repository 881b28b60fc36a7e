#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include "cash/cash_query.h"
#include "core/change.h"
#include "core/outcome.h"
#include "data/row_set.h"

struct Session;

inline constexpr char kCashOperationCaption[] = "Кассовая операция";
inline constexpr char kOnlyCashEdit[] =
    "Здесь можно редактировать только операции по кассе.\nЧленские взносы и платежи за ресурсы "
    "можно редактировать в сведениях о гараже.";
inline constexpr char kOnlyCashDelete[] =
    "Здесь можно удалять только операции по кассе.\nЧленские взносы и платежи за ресурсы можно "
    "удалять в сведениях о гараже.";

// Every command of the cash journal tab. None throws: a failure of the database comes back
// as its outcome, and the database is left as it was.

// The journal's rows for a query (the cash right to view).
Result<RowSet> openCashJournal(Session& session, const CashJournalQuery& query);

// The purpose drop-down of the journal: the four resources, then SPR_NV in name order.
Result<QStringList> cashPurposeFilterNames(Session& session);

// The dialog "Кассовая операция": its controls, as opened and as read on "Принять".
struct KassaInput {
    std::optional<int> kod;  // the operation edited; empty for a new one
    bool nonCash = true;     // "Безналичная" (else "Наличная")
    bool expense = true;  // "Расход" (else "Приход"); "Оплатил" is shown for income only
    QDate date;           // "Дата"
    QString numKv;   // "Номер"
    QString summa;   // "Сумма", as typed: never signed
    QString ktoopl;  // "Оплатил"
    QString naz;     // "Назначение"
    QString prim;    // "Примечание"
};

struct KassaForm {
    KassaInput input;
    QStringList purposes;  // SPR_NV in name order
};

// "Добавить": the cash right to change; a new expense, non-cash, dated today.
Result<KassaForm> newCashOperation(Session& session);
// "Редактировать" on the operation kod (empty on an empty journal): the cash right to
// change, then kOnlyCashEdit for anything but a cash operation; the form from the row.
Result<KassaForm> editCashOperation(Session& session, std::optional<int> kod);

struct KassaSaved {
    int kod = 0;
    int numpp = 0;  // the operation's running number
};

// "Принять": the cash right, then the amount ("Ошибка при сохранении данных" when empty or
// unreadable, nothingPaid() for 0), then in one unit of work the purpose joining SPR_NV when
// new, the PLATEZ row, and SETT.NUMP advanced (a new operation takes the number it had). An
// operation another copy deleted while it was open: kRowGoneMessage. A failure stores none
// of them.
Result<KassaSaved> saveCashOperation(Session& session, const KassaInput& input);

// "Удалить": the cash right to change, then kOnlyCashDelete for anything but a cash
// operation (also when kod is empty), then the confirmation, then the row is deleted.
Change deleteCashOperation(Session& session, std::optional<int> kod);

// The payment report over a period: one row per operation type 1..6.
struct PaymentReportRow {
    int tipoper = 0;
    QString title;  // "Членские взносы", ..., "Прочие платежи"
    int count = 0;
    QVariant sum;  // null when there is no payment of the type
};
struct PaymentReport {
    QVector<PaymentReportRow> rows;
    double total = 0;
    QString totalText() const;  // "Итоговая сумма: " + total
};
Result<PaymentReport> paymentReport(Session& session, const JournalPeriod& period);

// The meter report: the latest reading of resource tipres (2..5) of every garage with a
// responsible owner; any other code gives an empty list.
Result<RowSet> meterReport(Session& session, int tipres);
