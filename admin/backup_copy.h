#pragma once
#include <QDateTime>
#include <QString>
#include "core/outcome.h"
#include "data/db_credentials.h"

// A copy of the database for safekeeping: Backup/ddMMyyyy_hhnnss/KORVEL.FDB beside the
// program. The copy is made by the engine's online backup followed by a restore, never by
// copying the live file, so it is consistent even while this program and other copies keep
// writing, and it opens as a database of its own.

inline constexpr char kBackupFolderName[] = "Backup";
inline constexpr char kBackupFileName[] = "KORVEL.FDB";

// The folder of a copy made at that moment, with the program folder (ending in a separator)
// in front: hours 00 to 23.
QString backupFolder(const QString& trueCurrentDir, const QDateTime& now);

// Makes the copy of the database the connection name denotes ("path" for the embedded
// engine, "host:path" for a server, whose engine then writes the files and so must reach
// the folder). A copy of the same second replaces the earlier one; a failed copy leaves
// the earlier one in place and nothing half-written. The folder on success, else the
// outcome that says why there is no copy.
Result<QString> makeBackupCopy(const DbCredentials& credentials, const QString& databaseName,
                               const QString& trueCurrentDir, const QDateTime& now);
