#pragma once
#include <QList>
#include <QString>
#include <functional>

class UnitOfWork;

// Several copies of the program write one database under "no wait": a statement that meets
// another copy's uncommitted change of its row fails at once with a lock conflict. Where a
// command has to wait its turn (a running number, a check that must not race another
// copy's insert), it waits out that conflict here, for a moment, instead of failing.

inline constexpr int kRowLockPatienceMs = 3000;

// Runs attempt() until it succeeds. On a lock conflict it pauses briefly and tries again,
// for up to kRowLockPatienceMs, then throws the conflict; any other failure passes on at
// once. A failed statement leaves the unit of work as it was, so repeating it is safe.
// Throws fb::DbError.
void waitOutLockConflict(const std::function<void()>& attempt);

// Takes the write lock of row kod of table (a table name of the program, never typed text)
// by an update that changes nothing, waiting out another copy's lock as above. The lock is
// held until the unit of work ends, so every command that locks the same row first runs
// one after another. Returns whether the row is there (false: another copy removed it).
// Throws fb::DbError.
bool lockRow(UnitOfWork& uow, const QString& table, int kod);

// A row that a save writes under (its garage, the charge a payment pays, the owner of a
// pass), named by its table and key.
struct ParentRow {
    QString table;
    int kod = 0;
};

// Thrown in a unit of work when a row it writes, or writes under, was removed by another
// copy; the unit of work rolls back, so nothing is left pointing at the removed row.
struct RowGone {};

// Locks each parent row as lockRow does, so another copy cannot remove it until this unit
// of work ends, and throws RowGone when one is no longer there. Parents are locked before
// anything else the unit takes (the settings row) and in the order a garage's removal
// takes them: a garage's own rows (owner, pass, charge) before the garage itself, so a
// removal under way makes the save wait instead of the two refusing each other.
// Throws fb::DbError, RowGone.
void holdParentRows(UnitOfWork& uow, const QList<ParentRow>& parents);

// The garage kodGar held as a parent row: what every row of a garage is written under.
void holdGarage(UnitOfWork& uow, int kodGar);

// For the bulk runs: throws RowGone when the garage kodGar is no longer there, without
// locking it. A lock is an update of the garage's row: one more page written for every
// garage of a run of thousands, and a run killed between those writes left the engine's
// validation with pointer-page warnings. A garage removed before the run reaches it is
// refused; the instant between this check and the garage's commit is left open.
void requireGarage(UnitOfWork& uow, int kodGar);
