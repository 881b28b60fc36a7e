#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include "core/outcome.h"
#include "meters/reading_list_commands.h"

// The list's new readings brought from a sheet (.xlsx, .xlsm, .xls or a ";"-separated .csv):
// the first column the garage number, the second the new reading. A first line whose reading
// is not a number is a header and is passed over.

struct ReadingListImport {
    int filled = 0;         // rows of the list given a reading
    QStringList unknown;    // garage numbers the list does not hold, as written
    QList<int> unreadable;  // lines whose reading is not a number
};

// Fills rows' new readings from the file at path; a garage the file names twice takes its
// last reading, and an empty reading leaves the row as it was. Fails with the reader's
// message when the file cannot be read, and then no row changes.
Result<ReadingListImport> importReadingList(const QString& path, QList<ReadingListRow>& rows);

// What the import did: "Из файла внесено показаний: 118." and, when some lines were not
// taken, which: "Нет в списке гаражей: 12, 15А." "Не прочитано показание в строках: 7, 9."
QString readingListImportSummary(const ReadingListImport& done);
