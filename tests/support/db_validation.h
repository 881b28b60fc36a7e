#pragma once
#include <QString>
#include "data/db_credentials.h"

// The engine's full validation of a database (every page, record and index; nothing
// mended): empty when it is sound, otherwise the engine's report of what is wrong, or why
// the validation could not run. databaseName as attachments take it (a path, or a
// server's "host/port:path").
QString validationReport(const DbCredentials& creds, const QString& databaseName);
