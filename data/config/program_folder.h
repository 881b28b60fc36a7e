#pragma once
#include <QString>

// Where the program keeps its working files (Connection, korvel.ini, the database of the
// local mode, Resources, Export, Backup). A program folder the user can write to keeps
// them beside the program, as a copy unpacked into a folder of its own always did. An
// installed program (its folder read-only, or marked by the installation) keeps them in
// the user's data folder instead, which is made ready on first start.

// The installation puts this file into the program folder, so that even root, or a user
// who owns the prefix, never writes working files among the installed ones.
inline constexpr char kInstalledMarker[] = "korvel-installed";

struct ProgramFolder {
    QString path;           // with a trailing separator: what the program calls TrueCurrentDir
    bool userData = false;  // the user's data folder, not the program's own
};

// installDir: the folder of the executable; userDataDir: the user's data folder. Both with
// or without a trailing separator.
ProgramFolder chooseProgramFolder(const QString& installDir, const QString& userDataDir);

// The user's data folder for the program's files: XDG data home + "/Korvel" (the same for
// the program and its command-line tools, whatever their application names).
QString userDataFolder();

// chooseProgramFolder for the running executable.
ProgramFolder programFolderOfThisExecutable();

// For a database file in the user's data folder (the local mode), the embedded engine of
// this process keeps its locks in a folder of the user's own, so that every account of the
// computer can work in the local mode. The database is the one the folder's Connection
// names; for a data folder on first start the one an administrator's Connection in
// installDir will name once copied, or KORVEL.FDB in the folder without either. A data
// folder is made private first. Called before the engine is first used.
void useOwnEngineLocks(const ProgramFolder& folder, const QString& installDir);
