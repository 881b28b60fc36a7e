#pragma once
#include "core/outcome.h"

class Sheet;
struct CashBook;
struct Session;

// The cash book as a sheet laid out like the unified cash book form: the organisation and
// "КАССОВАЯ КНИГА" at the head, then a printed page per day ("Касса за dd.MM.yyyy") with
// the five columns of the form, the opening balance, the operations, the day's totals,
// the closing balance and the lines the cashier and the accountant sign. Amounts are
// numbers shown as money.
Sheet cashBookSheet(const CashBook& book);

// "Сохранить" of the cash book window (the cash journal's right to view): the sheet saved
// under Export/ and opened; a book without a day says so and writes nothing.
Outcome saveCashBook(Session& session, const CashBook& book);
