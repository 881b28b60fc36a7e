#pragma once
#include <QDate>
#include <functional>
#include "data/row_set.h"

class QPushButton;
struct Session;

// What the cash journal holds when its export button is pressed: the rows of its last
// selection and the dates the "с" and "по" pickers show.
struct CashJournalView {
    RowSet rows;
    QDate from;
    QDate to;
};

// Enables the journal's export button ("btnExport") and makes it write the journal's sheet.
void wireCashExport(QPushButton* button, Session& session, std::function<CashJournalView()> view);
