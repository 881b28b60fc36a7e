#pragma once
#include <QString>
#include <vector>

class UnitOfWork;
namespace fb {
class Attachment;
}

// The change journal (table ZHURNAL) is written by triggers, so every copy of the program, an
// older copy and any other client are recorded alike. They are made from the columns the
// schema script declares for each journaled table.

// Context variables the triggers read. The program sets the first two on each attachment
// that writes (USER_SESSION); a command that removes whole tables sets the third in its
// transaction (USER_TRANSACTION), and its deleted rows are then counted per table and written
// as one entry per table when the transaction commits.
inline constexpr char kJournalUserVariable[] = "KORVEL_USER";
inline constexpr char kJournalWorkplaceVariable[] = "KORVEL_WORKPLACE";
inline constexpr char kJournalSummaryVariable[] = "KORVEL_SUMMARY";

// Who the entry names when the attachment did not say (an older copy, another client).
inline constexpr char kJournalOutsideProgram[] = "вне программы";

// The width of ZHURNAL.CHANGES: the longest change of any journaled row fits (each table's
// longestChanges), and the column stays narrow because the journal is read by a natural
// scan, which unpacks every row to its full width. A longer text is cut, never refused.
inline constexpr int kJournalChangesWidth = 4000;

struct JournalTrigger {
    QString name;
    QString table;           // empty for the database's commit trigger
    QString header;          // "create or alter trigger ... position N"
    QString body;            // from "as": what the engine keeps as the trigger's source
    int longestChanges = 0;  // a table's: its CHANGES with every column at its widest
    QString ddl() const { return header + QLatin1Char('\n') + body; }
};

// The tables whose changes are journaled.
const std::vector<QString>& journaledTables();

// Every trigger of the journal: one per journaled table, the one that keeps entries from
// being changed or deleted, and the commit trigger that writes a command's counts. Made once
// from the compiled-in schema script.
const std::vector<JournalTrigger>& journalTriggers();

// Sets a context variable the triggers read: nameSpace "USER_SESSION" (the attachment's) or
// "USER_TRANSACTION"; an empty value clears it. Throws fb::DbError.
void setJournalVariable(UnitOfWork& uow, const char* nameSpace, const char* name,
                        const QString& value);

// Makes the deletions of the unit of work's transaction go into the journal as one entry per
// table with the number of rows (written when it commits), in place of one entry per row:
// for a command that empties whole tables. Throws fb::DbError.
void journalDeletionsAsCounts(UnitOfWork& uow);

// Switches the journal's table triggers off or on again: for loading a generated history
// and for measuring what the journal costs. The next upgrade check of the file (every open by
// the program) puts switched-off triggers back. Throws fb::DbError.
void switchJournalTriggers(fb::Attachment& att, bool active);
