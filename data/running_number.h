#pragma once

class UnitOfWork;

// Takes the running payment number (SETT.NUMP) and advances it in one statement, inside the
// unit of work that stores the payment or cash operation: a second cashier's transaction
// waits for or fails on this one and never gets the same number, and a rolled-back save
// gives its number back. Throws fb::DbError.
int takePaymentNumber(UnitOfWork& uow);
