#include "core/guarded.h"

Outcome databaseFailure(const fb::DbError& e) {
    return Outcome::error(e.message());
}
