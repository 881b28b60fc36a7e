#pragma once
#include <QString>
#include <QStringList>
#include "data/fb/attachment.h"

class Progress;

namespace fb {

// The engine's own backup and restore through its service manager, the way gbak works
// over the services API. The backup reads the database in one snapshot while every other
// attachment goes on working, so what it writes is a consistent picture of one moment;
// a restore turns it back into a database file. Both run in the engine that serves the
// database: the embedded one for a path on this machine, the server for "host:path", so
// the file names are that engine's.

// The server part of a database name: "host" or "host/port" before the colon of
// "host:path", empty for a path on this machine (a drive letter is not a host).
QString serverOf(const QString& databaseName);
// The file part: the path after "host:", or the whole name for a local path.
QString fileOf(const QString& databaseName);

// Backs the database up into backupFile (which must not exist yet), a path as the engine
// that serves the database sees it. params.database names the database as attachments do;
// user and password are those of params. Throws DbError with the engine's message when the
// backup fails.
// With progress, the engine reports each step it takes and progress hears of it (the
// total is not known in advance).
void backupDatabase(const ConnectionParams& params, const QString& backupFile,
                    Progress* progress = nullptr);

// Creates the database params.database from backupFile (refusing a file that exists).
// Throws DbError.
void restoreDatabase(const ConnectionParams& params, const QString& backupFile,
                     Progress* progress = nullptr);

// The engine's full validation of the database, as gfix -v -full does it: every page,
// record, chain and index is checked and nothing is mended. Gives the lines of the
// engine's report of what it found wrong ("Summary of validation errors", then the number
// of faults of each kind), empty for a sound database. The engine needs the file to
// itself: no attachment may hold it meanwhile. Throws DbError when the validation cannot
// run.
QStringList validateDatabase(const ConnectionParams& params);

}  // namespace fb
