#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The cells of a workbook's active sheet as text, row by row from row 1 to the last row
// holding a value; a row's list runs to its last value. .xlsx and .xlsm through the
// project's reader, .xls through libfreexl, .csv as the spreadsheet opens it on a Russian
// desktop (";" between fields, quotes around a field that holds one).
using WorkbookRows = QList<QStringList>;
std::optional<WorkbookRows> readWorkbookRows(const QString& path, QString* error = nullptr);

// The fields of one line of a ";"-separated file, quotes as the spreadsheet writes them.
QStringList csvFields(const QString& line);
