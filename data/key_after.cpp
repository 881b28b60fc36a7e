#include "data/key_after.h"

#include "data/datasets.h"
#include "data/fb/db_error.h"
#include "data/unit_of_work.h"

int insertAfter(UnitOfWork& uow, const DatasetDef& ds, QVariantMap row, int firstKod) {
    if (firstKod > 0) {
        row.insert(QStringLiteral("KOD"), firstKod);
        try {
            uow.insert(ds, row);
            return firstKod;
        } catch (const fb::DbError& e) {
            if (e.kind() != fb::ErrorKind::UniqueViolation)
                throw;  // another copy took the key meanwhile: take the largest plus one
        }
    }
    return uow.insertNew(ds, row);
}
