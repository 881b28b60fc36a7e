#pragma once
#include <QString>
#include <vector>
#include "core/outcome.h"

struct Session;

// What the cooperative is owed and has been overpaid for one service, summed over every
// garage of the register by the same rule as the register's balances (paid minus charged).
struct ServiceTotals {
    int code = 1;         // 1 dues, 2..5 the resources
    double owed = 0;      // the sum of the debts, as a positive amount of money
    double overpaid = 0;  // the sum of the overpayments, in money
    int debtors = 0;      // garages that owe for it
};

struct OverviewTotals {
    std::vector<ServiceTotals> services;  // dues, then the four resources
    int debtors = 0;                      // garages that owe for any service
};

// The totals of the overview: dues in money, the resources' units in money at today's
// prices. Computed in the engine, one statement over the register. The cash right to view.
Result<OverviewTotals> overviewTotals(Session& session);
