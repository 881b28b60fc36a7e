#pragma once
#include <QTemporaryDir>
#include <memory>
#include "core/session.h"
#include "data/tdm.h"
#include "tests/support/scripted_seams.h"
#include "tests/support/test_db.h"

// What a window or command gets at run time, over a fresh test database: a data module
// attached to it (prices read), scripted prompter, desktop shell and clock, and a program
// folder of its own for korvel.ini. Rights start at zero; tests set what they need.
struct TestSession {
    TestDb db;
    std::unique_ptr<TDM> tdm;
    ScriptedPrompter prompter;
    ScriptedDesktopShell shell;
    FixedClock clock;
    QTemporaryDir folder;
    Session session;

    TestSession();
    TestSession(const TestSession&) = delete;
    TestSession& operator=(const TestSession&) = delete;

    TDM& dm() { return *tdm; }
    Prv& prv() { return session.prv; }
};
