#pragma once
#include <functional>
#include "tests/support/test_session.h"

class UnitOfWork;

// A cashier (ZK 2) at the card of garage 1: garages 1 and 2, the rows the test adds, and
// the running number SETT.NUMP at 57.
struct CashierSession : TestSession {
    explicit CashierSession(const std::function<void(UnitOfWork&)>& rows);

    int nump();      // SETT.NUMP now
    int payments();  // rows of PLATEZ
};
