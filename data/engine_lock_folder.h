#pragma once
#include <QString>

// The embedded engine keeps its lock files in one folder for the whole machine
// (/tmp/firebird unless the environment's FIREBIRD_LOCK names another). The first account
// that uses the engine creates it for itself, and every other account's engine is then
// refused ("operating system directive access failed").

// The folder the engine of this process uses.
QString engineLockFolder();

// A database in the user's data folder is reachable by that account alone, so its engine
// may keep the locks in a folder of the user's own: userDataDir + ".engine-lock". Empty for
// a database anywhere else, which other accounts may open too: their engines must meet in
// the one folder. Both paths absolute; userDataDir ends with a separator.
QString ownEngineLockFolder(const QString& databasePath, const QString& userDataDir);

// Makes lockFolder (readable by the owner alone) the engine's folder for this process,
// unless the environment names one already. Called before the engine is first used; false
// when the folder could not be made, and the engine keeps its default.
bool useEngineLockFolder(const QString& lockFolder);
