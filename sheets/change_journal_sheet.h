#pragma once
#include "core/journal_period.h"
#include "core/outcome.h"

class RowSet;
class Sheet;
struct Session;

// The entries the window "Журнал изменений" shows as a sheet: title with the period, the
// grid's six columns in the order the window lists them (newest first), the changes one
// line per column in a wrapped cell.
Sheet changeJournalSheet(const RowSet& journalRows, const JournalPeriod& period);

// The window's "Экспорт": the users right at its change level, then the sheet saved under
// Export/ and opened.
Outcome exportChangeJournal(Session& session, const RowSet& journalRows,
                            const JournalPeriod& period);
