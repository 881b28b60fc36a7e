#pragma once
#include <QVariantMap>

class UnitOfWork;
struct DatasetDef;

// Inserts a row under key firstKod when it is still free, otherwise as UnitOfWork::insertNew
// does (largest key plus one). A run that inserts row after row into one table passes the
// key after its last one: the scan of the whole table for the largest key is then made once
// for the run, not for every row. Returns the key used. Throws fb::DbError.
int insertAfter(UnitOfWork& uow, const DatasetDef& ds, QVariantMap row, int firstKod);
