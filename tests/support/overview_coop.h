#pragma once
#include "tests/support/test_session.h"

// Three garages for the overview, with the cash right to view: garage 1 owes 400 of dues
// and 10 units of electricity; garage 2 overpaid 200 of dues; garage 3 owes 0.1 + 0.2 - 0.3
// of dues (noise, no debt) and overpaid 5 units of water. Charges and payments carry no
// dates; the reading is of January 2026.
struct OverviewCoop : TestSession {
    OverviewCoop();
};
