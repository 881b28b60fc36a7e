#pragma once
#include <QString>
#include <array>
#include "core/change.h"
#include "core/outcome.h"
#include "core/rights.h"
#include "data/row_set.h"

struct DatasetDef;
struct Session;

// One use of the directory window: the menu item that opens it, the right that guards it,
// the directory and the caption.
struct DirectoryUse {
    const char* action;
    Right right;
    const DatasetDef& (*dataset)();
    const char* caption;
    bool refillsRegisterFilters;  // building types and benefits feed the register's filters
    int nameLength;               // NAZV's width: as wide as the widest field the directory feeds
};
const std::array<DirectoryUse, 4>& directoryUses();

// Whether the window lets this user change the list (right at "Изменение").
bool directoryEditable(const Prv& prv, const DirectoryUse& use);

// The names in NAZV order, with their keys (KOD, NAZV).
Result<RowSet> loadDirectory(Session& session, const DirectoryUse& use);

// Writes a name typed into the list: a new entry when kod is 0 (its key by NewKod), else
// the entry kod renamed. Duplicates are allowed; names already stored elsewhere keep their
// text. Refused below the directory's change level. The key written.
Result<int> writeDirectoryName(Session& session, const DirectoryUse& use, int kod,
                               const QString& name);

// "Удалить": asked with OK and Cancel; rows that hold the name keep it.
Change deleteDirectoryName(Session& session, const DirectoryUse& use, std::optional<int> kod);
