#pragma once
#include "core/journal_period.h"

// The steps of the start-up after the login at which the tabs fill themselves, in the
// order they run.
enum class StartupStep {
    DebtColumns,      // the register's five debt columns by the service flags
    Register,         // the register itself
    CashJournal,      // the cash journal for the current month
    CashFilters,      // the journal's purpose list
    RegisterFilters,  // the register's drop-downs
    GarageCount,      // the register's status bar
    DisplayMode,      // the remembered debt display mode, which re-opens the register
    InterruptedRuns,  // bulk runs the program never finished, offered to go on with
};

// What the start-up learnt after the login that a step may need.
struct StartupFacts {
    JournalPeriod journalPeriod;  // the current month
};
