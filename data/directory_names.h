#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>

class TDM;
class UnitOfWork;
struct DatasetDef;

// The small directories (SPR_VS, SPR_L, SPR_VP, SPR_NV) as the dialogs that offer their
// names see them. Rows elsewhere hold the name itself, so a directory only grows.

// Every name of a directory, in name order, for a drop-down. Throws fb::DbError.
QStringList directoryNames(TDM& dm, const DatasetDef& directory);

// A name typed into a field offered from a directory joins it on save when it is not
// blank and the directory has no entry of exactly that text. Names are bound, never
// pasted, so any character (a quote included) is looked up and stored as typed. A name
// that is missing is looked up again under the lock of the settings row (SETT, KOD 1), which
// every copy adding a name takes too and holds until its unit of work ends: a name typed
// on several PCs at once is stored once. The running payment number locks that row as well.
// Returns whether the name was added. Throws fb::DbError.
bool addDirectoryName(UnitOfWork& uow, const DatasetDef& directory, const QString& name);

// Several (directory, name) pairs in one unit of work of their own, committed before the
// row that uses them is written: a failed save of that row keeps the names.
using DirectoryName = std::pair<const DatasetDef&, QString>;
void commitDirectoryNames(TDM& dm, std::initializer_list<DirectoryName> names);
