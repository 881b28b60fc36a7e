#pragma once
#include <QString>
#include "data/db_credentials.h"

// Creates a new database file at path: the schema with its seed rows and the first
// administrator (admin / 649, every right at its top level). Refuses a file that exists
// already. A file on this machine is made as path + ".part" and renamed when whole, so a
// creation cut off at any point leaves nothing at path. Throws std::runtime_error
// (fb::DbError for database failures); a half-made file is removed.
void createDatabase(const QString& path, const DbCredentials& cred);
