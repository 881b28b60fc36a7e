#pragma once
// What a main window is built on in a test: a program folder of its own, a data module not
// yet connected, and scripted prompter, desktop and clock.
#include <QString>
#include "core/clock.h"
#include "data/tdm.h"
#include "tests/support/program_dir.h"
#include "tests/support/scripted_seams.h"

struct MainWindowSeams {
    ProgramDir folder;
    TDM tdm;
    ScriptedPrompter prompter;
    ScriptedDesktopShell shell;
    FixedClock clock;
    QString dir() const { return folder.path(); }
};
