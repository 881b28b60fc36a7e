#include "data/directory_names.h"

#include <algorithm>
#include "data/datasets.h"
#include "data/row_lock.h"
#include "data/tdm.h"

namespace {

// A blank name is no name: the field was left empty.
bool blank(const QString& name) {
    return name.trimmed().isEmpty();
}

}  // namespace

QStringList directoryNames(TDM& dm, const DatasetDef& directory) {
    const RowSet rows = dm.open(directory);
    QStringList out;
    for (int row = 0; row < rows.rowCount(); ++row)
        out << rows.value(row, QStringLiteral("NAZV")).toString();
    return out;
}

bool addDirectoryName(UnitOfWork& uow, const DatasetDef& directory, const QString& name) {
    if (blank(name))
        return false;
    const QString lookup =
        QStringLiteral("select first 1 KOD from %1 where NAZV=:NAZV").arg(directory.table);
    const QVariantMap params{{QStringLiteral("NAZV"), name}};
    if (!uow.scalar(lookup, params).isNull())
        return false;
    // NAZV has no unique key (existing files may hold doubles), so two copies adding the
    // same new name take turns on the settings row and the second one finds the first's.
    lockRow(uow, QStringLiteral("SETT"), 1);
    if (!uow.scalar(lookup, params).isNull())
        return false;
    uow.insertNew(directory, params);
    return true;
}

void commitDirectoryNames(TDM& dm, std::initializer_list<DirectoryName> names) {
    // No write transaction when every field was left empty.
    if (std::all_of(names.begin(), names.end(),
                    [](const DirectoryName& n) { return blank(n.second); }))
        return;
    dm.unitOfWork([&](UnitOfWork& uow) {
        for (const DirectoryName& n : names)
            addDirectoryName(uow, n.first, n.second);
    });
}
