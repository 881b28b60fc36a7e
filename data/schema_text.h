#pragma once
#include <QStringList>

// The statements of the schema script (data/schema.sql, compiled into korvel_core) in their
// order, comments dropped. New files are made from them and older files are brought up to
// them, so the script is the one description of a database file. Throws std::runtime_error
// when the script is missing from the build.
QStringList schemaStatements();
