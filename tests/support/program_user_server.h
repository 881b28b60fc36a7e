#pragma once
#include <QString>
#include <memory>
#include "data/tdm.h"

// Runs a test process's sessions as a server's workplaces run: with
// KORVEL_TEST_PROGRAM_USER=1 in the environment, TestDb files carry the grants
// grantProgramUser gives, and TestDb::connect attaches through a private server of the
// process as that user (kProgramDbUser), which holds no other right. Every command a logic
// test drives then meets the rights the workplaces have.

// True when the environment asks for it.
bool testsRunAsProgramUser();

// The file attached through the process's server as the program's user; the server starts
// on first use. Throws std::runtime_error when it cannot start.
std::unique_ptr<TDM> connectAsProgramUser(const QString& path);
