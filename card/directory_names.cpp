/*
 * Reads and extends name directories, tables with a NAZV column. directoryNames lists the names in
 * the order the dataset returns them. addDirectoryName inserts a name only if it is not blank and
 * not already there. commitDirectoryNames adds several names in one unit of work.
 */
#include "card/directory_names.h"

#include "data/datasets.h"
#include "data/tdm.h"

QStringList directoryNames(TDM& dm, const DatasetDef& directory) {
    const RowSet rows = dm.open(directory);
    QStringList out;
    for (int row = 0; row < rows.rowCount(); ++row)
        out << rows.value(row, QStringLiteral("NAZV")).toString();
    return out;
}

bool addDirectoryName(UnitOfWork& uow, const DatasetDef& directory, const QString& name) {
    // Whitespace-only names are rejected, but a non-blank name is stored and compared untrimmed.
    if (name.trimmed().isEmpty())
        return false;
    const QString lookup =
        QStringLiteral("select first 1 KOD from %1 where NAZV=:NAZV").arg(directory.table);
    const QVariantMap params{{QStringLiteral("NAZV"), name}};
    // The match on NAZV is exact, and a duplicate gives false without an error.
    if (!uow.scalar(lookup, params).isNull())
        return false;
    uow.insertNew(directory, params);
    return true;
}

void commitDirectoryNames(TDM& dm, std::initializer_list<DirectoryName> names) {
    dm.unitOfWork([&](UnitOfWork& uow) {
        // The result is ignored, so blank or existing names are skipped without any notice.
        for (const DirectoryName& n : names)
            addDirectoryName(uow, n.first, n.second);
    });
}
