#pragma once
#include <QString>
#include "core/journal_period.h"
#include "core/outcome.h"
#include "data/config/connection_file.h"
#include "data/spot.h"

class Clock;
class Progress;
class TDM;

// The start-up sequence without its windows. The main window runs beforeLogin() when it
// is first shown, shows the login dialog, then runs afterLogin() and fills its tabs from
// what both return.
class Startup {
  public:
    enum class Next {
        Proceed,     // go on with the next phase
        EndProgram,  // show the message, then end the program
        Stop,        // show the message in the error box; the window stays, empty
    };

    struct BeforeLogin {
        Next next = Next::Proceed;
        Outcome outcome;
        bool offerDefaultAdmin = false;  // pre-fill admin / 649 in plain sight
        // Shown first, whatever comes next: korvel.ini gives the database password to
        // every account of the computer.
        Outcome passwordFileWarning;
    };

    struct AfterLogin {
        Next next = Next::Proceed;
        Outcome outcome;
        JournalPeriod journalPeriod;  // the current month
        Spot spot = SpotUnits;        // debt display mode from korvel.ini
    };

    // trueCurrentDir: the program's folder with a trailing separator.
    Startup(TDM& tdm, const Clock& clock, QString trueCurrentDir);

    // korvel.ini's mode, Connection file, database name, connect, settings row, default
    // administrator. Bringing a file of an earlier installation up to date on connecting
    // tells upgradeProgress (when given) how far it got.
    BeforeLogin beforeLogin(Progress* upgradeProgress = nullptr);
    // Prices, the journal's period, the remembered display mode.
    AfterLogin afterLogin();

    const QString& trueCurrentDir() const { return trueCurrentDir_; }
    const ConnectionSettings& connection() const { return connection_; }

  private:
    TDM& tdm_;
    const Clock& clock_;
    QString trueCurrentDir_;
    ConnectionSettings connection_;
};
