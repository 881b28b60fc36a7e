/*
 * Runs the engine's validation and joins its report lines with newlines; a refused run comes back
 * as text instead of an exception.
 */
#include "tests/support/db_validation.h"

#include "data/fb/db_error.h"
#include "data/fb/service.h"

QString validationReport(const DbCredentials& creds, const QString& databaseName) {
    try {
        return fb::validateDatabase(creds.connectionParams(databaseName)).join(u'\n');
    } catch (const fb::DbError& e) {
        return QStringLiteral("validation did not run: ") + e.message();
    }
}
