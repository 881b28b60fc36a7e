#pragma once

class QApplication;

// The whole program over an application object made by main(): the user's data folder on
// first start, the main window with its start-up, and an orderly end on SIGTERM, SIGHUP or
// SIGINT. Returns the exit code. The program folder is the executable's.
int runProgram(QApplication& app);
