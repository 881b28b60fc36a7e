/*
 * Turns a database exception into an error outcome carrying userMessage's text.
 */
#include "core/guarded.h"
#include "data/db_messages.h"

Outcome databaseFailure(const fb::DbError& e) {
    return Outcome::error(userMessage(e));
}
