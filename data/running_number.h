#pragma once
#include "data/row_lock.h"

class UnitOfWork;

// Takes the running payment number (SETT.NUMP) and advances it in one statement, inside the
// unit of work that stores the payment or cash operation: a second cashier's transaction
// waits for or fails on this one and never gets the same number, and a rolled-back save
// gives its number back.
//
// While another cashier's save holds the counter (a few milliseconds, from its take to its
// commit), the update meets a lock conflict under "no wait"; the failed statement leaves
// the unit of work as it was, so the update is tried again (waitOutLockConflict) for up to
// kPaymentNumberPatienceMs before the conflict is thrown. Throws fb::DbError.
int takePaymentNumber(UnitOfWork& uow);

inline constexpr int kPaymentNumberPatienceMs = kRowLockPatienceMs;
