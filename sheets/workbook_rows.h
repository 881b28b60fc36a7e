#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The cells of a workbook's active sheet as text, row by row from row 1 to the last row
// holding a value; a row's list runs to its last value. .xlsx and .xlsm through the
// project's reader, .xls through libfreexl, .csv as the spreadsheet opens it on a Russian
// desktop (";" between fields, quotes around a field that holds one), one row a line.
// A row that could not be read (a quote opened and not closed on its line) is empty
// (nullopt), so that it is reported and no line after it is lost.
using WorkbookRow = std::optional<QStringList>;
using WorkbookRows = QList<WorkbookRow>;
std::optional<WorkbookRows> readWorkbookRows(const QString& path, QString* error = nullptr);

// The fields of one line of a ";"-separated file, quotes as the spreadsheet writes them: a
// quote that opens a field quotes it up to the closing quote ("" inside it is one quote),
// a quote anywhere else is a character. Nullopt when a quoted field is not closed on the
// line: a list of garages has no field that runs over lines, and a stray quote must not
// take the following lines into one field.
std::optional<QStringList> csvFields(const QString& line);
