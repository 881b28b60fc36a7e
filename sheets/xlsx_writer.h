#pragma once
#include <QList>
#include <QString>

class Sheet;

// The spreadsheet keeps at most this many manual page breaks on one sheet.
inline constexpr int kMaxPageBreaks = 1023;

// Writes a sheet as the only worksheet of a new .xlsx workbook. False, with the reason in
// error when given, when the file could not be written.
bool saveXlsx(const Sheet& sheet, const QString& path, QString* error = nullptr);

// A worksheet of a workbook and the name on its tab.
struct WorkbookSheet {
    QString name;
    const Sheet* sheet = nullptr;
};
// Writes the sheets, in order, into a new .xlsx workbook; the first one is active. Nothing
// a sheet holds is dropped: a sheet the spreadsheet cannot hold whole (more page breaks
// than kMaxPageBreaks, a cell beyond its rows or columns, a text longer than a cell
// takes) fails the whole file with the reason.
bool saveXlsx(const QList<WorkbookSheet>& sheets, const QString& path, QString* error = nullptr);
