#pragma once
#include <QString>
#include <memory>
#include "core/rights.h"
#include "core/session.h"
#include "data/db_credentials.h"
#include "data/tdm.h"
#include "tests/support/scripted_seams.h"

// One copy of the program at work: its own data module attached to the database (a file
// path for the embedded engine, "host:path" through a server), scripted seams and a
// logged-in session with the rights given. Tests of several copies at once give each
// thread one of these.
struct CopySession {
    std::unique_ptr<TDM> tdm;
    ScriptedPrompter prompter;
    ScriptedDesktopShell shell;
    FixedClock clock;
    Session session;

    // Throws fb::DbError when the attachment is refused.
    CopySession(const DbCredentials& credentials, const QString& databaseName, const Prv& prv,
                const QString& trueCurrentDir = {});
    // Over an attachment made already (TestDb::connect: as the workplaces' user when the
    // test runs so).
    CopySession(std::unique_ptr<TDM> attached, const Prv& prv);
    CopySession(const CopySession&) = delete;
    CopySession& operator=(const CopySession&) = delete;

  private:
    void logIn(const Prv& prv);
};
