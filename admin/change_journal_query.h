#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>
#include "core/journal_period.h"
#include "core/outcome.h"
#include "data/row_set.h"

struct Session;

// What the user column holds for a change made without the program (another client, an
// older copy): the triggers write it when the attachment names no program user.
inline constexpr char kOutsideProgramUser[] = "вне программы";
inline constexpr char kJournalGarageGoneMessage[] =
    "Гараж удалён из реестра: его карточку открыть нельзя.";

// The filters of the window "Журнал изменений". A filter left empty lets every entry pass.
struct ChangeJournalFilter {
    JournalPeriod period;                        // both days whole
    std::optional<QString> user = std::nullopt;  // the program user as written in the entry
    QString numGar = {};  // the garage's number when the change was made, whole
    int kind = 0;         // ZHURNAL.KIND (JournalKind), 0: any
    QString table = {};   // ZHURNAL.TABLE_NAME, empty: any
};

// The filters as the window opens: this month, everything else "Все".
ChangeJournalFilter defaultJournalFilter(const QDate& today);

// The statement of a filter, newest first: the period by the index on MOMENT, the rest as
// bound parameters (typed text never becomes SQL).
struct ChangeJournalSql {
    QString text;
    QVariantMap params;
};
ChangeJournalSql changeJournalSql(const ChangeJournalFilter& filter);

// Columns the load adds to each entry: the grid's "Что" and the changes in words, one line
// per column ("\n" between them).
inline constexpr char kJournalWhatColumn[] = "WHAT";
inline constexpr char kJournalLinesColumn[] = "LINES";

// Every command of the journal needs the users right at its change level; below it the
// one refusal message.
Outcome checkJournalRight(const Session& session);

// The entries of a filter, newest first: the ZHURNAL columns with WHAT and LINES.
Result<RowSet> loadChangeJournal(Session& session, const ChangeJournalFilter& filter);

// The program users the journal names, for the user filter, in Russian order.
Result<QStringList> changeJournalUsers(Session& session);

// Whether the card of the garage of an entry can open: ok while the garage is in the
// register, kJournalGarageGoneMessage once it has been deleted.
Outcome checkJournalGarage(Session& session, int kodGar);

// The garage key of an entry, none for a row without one (prices, settings, users, cash
// operations).
std::optional<int> journalGarageKey(const QVariant& kodGar);
