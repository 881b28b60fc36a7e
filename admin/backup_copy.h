#pragma once
#include <QDateTime>
#include <QString>
#include "core/outcome.h"
#include "data/db_credentials.h"

class Progress;

// A copy of the database for safekeeping: Backup/ddMMyyyy_hhnnss/KORVEL.FDB beside the
// program. The copy is made by the engine's online backup followed by a restore, never by
// copying the live file, so it is consistent even while this program and other copies keep
// writing, and it opens as a database of its own.

inline constexpr char kBackupFolderName[] = "Backup";
inline constexpr char kBackupFileName[] = "KORVEL.FDB";

// How many of the newest copies a backup keeps: korvel.ini [Backup] Keep beside the program;
// 0 keeps every copy; absent or not a number: the default.
inline constexpr int kDefaultBackupsKept = 30;
int backupsKept(const QString& trueCurrentDir);

// The folder of a copy made at that moment, with the program folder (ending in a separator)
// in front: hours 00 to 23.
QString backupFolder(const QString& trueCurrentDir, const QDateTime& now);

// Makes the copy of the database the connection name denotes ("path" for the embedded
// engine, "host:path" for a server, whose engine then writes the files and so must reach
// the folder). A copy of the same second replaces the earlier one; a failed copy leaves
// the earlier one in place and nothing half-written. The folder on success, else the
// outcome that says why there is no copy. progress, when given, hears of every step the
// engine takes.
//
// While no other backup of the same folder is running, the copy also tidies Backup/: the
// files and empty folders an interrupted or failed copy left are removed first, and after a
// copy succeeded the dated folders beyond the newest backupsKept() go. Only folders named as
// backupFolder() names them are touched.
Result<QString> makeBackupCopy(const DbCredentials& credentials, const QString& databaseName,
                               const QString& trueCurrentDir, const QDateTime& now,
                               Progress* progress = nullptr);
