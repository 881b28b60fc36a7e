#pragma once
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
// one after another. Throws fb::DbError.
void lockRow(UnitOfWork& uow, const QString& table, int kod);
