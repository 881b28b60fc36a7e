#pragma once
#include <QString>
#include <utility>
#include "core/rights.h"
#include "data/spot.h"

class Clock;
class DesktopShell;
class Prompter;
class TDM;

// What every window of one run shares: the database, the person at the screen and the
// seams to the desktop, the logged-in user's rights, and the values the main window keeps
// for all windows (display mode, the garage being worked on). The main window owns it;
// windows and commands receive it instead of a list of constructor arguments.
struct Session {
    Session(TDM& tdm, Prompter& prompter, DesktopShell& shell, const Clock& clock,
            QString trueCurrentDir)
        : tdm(tdm),
          prompter(prompter),
          shell(shell),
          clock(clock),
          trueCurrentDir(std::move(trueCurrentDir)) {}

    TDM& tdm;
    Prompter& prompter;
    DesktopShell& shell;
    const Clock& clock;
    QString trueCurrentDir;  // the program's folder, with a trailing separator

    Prv prv;                // rights of the logged-in user; all zero before login
    int userKod = 0;        // the logged-in user (USR.KOD) and his name, kept with
    QString userFio;        // what he starts that outlives the run (a bulk run's record)
    bool good = false;      // a user has logged in
    Spot spot = SpotUnits;  // debt display mode
    int kodGar = 0;         // the garage being worked on
};
