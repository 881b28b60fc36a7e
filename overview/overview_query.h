#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <vector>
#include "core/outcome.h"
#include "data/row_set.h"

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
    std::vector<ServiceTotals> services;  // the services asked for, dues first
    int debtors = 0;                      // garages that owe for any of them
};

// The debts of the register for the services given (1 dues, 2..5 the resources; unknown
// codes are left out): dues in money, the resources' units in money at today's prices.
struct OverviewDebts {
    OverviewTotals totals;
    // The garages that owe most, largest first, at most the count asked for: KOD, NUMGAR,
    // FIO (the responsible owner), TEL (his first telephone given), DEBT.
    RowSet debtors;
};

// Both in one statement over the register: every garage's balances are computed once. The
// cash right to view.
Result<OverviewDebts> overviewDebts(Session& session, const QList<int>& services, int count = 20);

// One month of the overview's charts, in money.
struct MonthFigures {
    QDate month;          // its first day
    double cash = 0;      // payments received in cash
    double bank = 0;      // payments received by bank transfer
    double charged = 0;   // dues charged due that month, resources' units read that month at
                          // today's prices
    double duesDebt = 0;  // dues charged due up to the month's end less dues paid by then
                          // (undated ones from the start): what the garages owe in all for
                          // dues then, overpayments set against debts (below 0: overpaid)
};

// The months from the one of first to the one of last, each with its figures (0 where
// nothing happened), for the services given (the dues debt is computed whatever they are).
// Sums grouped in the engine (payments and readings through their dates' indexes). The
// cash right to view.
Result<std::vector<MonthFigures>> overviewMonths(Session& session, const QDate& first,
                                                 const QDate& last, const QList<int>& services);
