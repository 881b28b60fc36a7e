#pragma once
#include <QDate>
#include "core/outcome.h"

class RowSet;
class Sheet;
class TDM;
struct Session;

// The cash journal as a sheet: title with the dates of the period pickers, seven columns,
// the operations in the order the journal's query returned them (newest first), whatever
// order the grid shows. The rows are the journal's (ds::Platez with NUMGAR and NAZN); the
// purpose and payer texts are taken from its NaznStr and Otv columns, or worked out here
// when the rows carry none.
Sheet cashSheet(TDM& dm, const RowSet& journalRows, const QDate& from, const QDate& to);

// The journal's export button: the sheet saved under Export/ and opened.
Outcome exportCashJournal(Session& session, const RowSet& journalRows, const QDate& from,
                          const QDate& to);
