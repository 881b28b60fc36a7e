#pragma once
#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>
#include <optional>
#include "sheets/sheet.h"

// One cell of a workbook as read back: its value as text and the parts of its format the
// office's documents use.
struct ReadCell {
    QString text;
    CellStyle style;
    std::optional<double> number;  // a cell stored as a number (a date as its day number)
};

// The active worksheet of an .xlsx or .xlsm workbook.
struct ReadSheet {
    QMap<QPair<int, int>, ReadCell> cells;  // (row, column) from 1
    QVector<SheetRange> merges;
    QVector<int> pageBreaks;  // rows a printed page starts at
    QMap<int, double> columnWidths;

    QString text(int row, int col) const { return cells.value({row, col}).text; }
    std::optional<double> number(int row, int col) const { return cells.value({row, col}).number; }
    CellStyle style(int row, int col) const { return cells.value({row, col}).style; }
    bool hasMerge(const QString& address) const;
    // The last row holding a value (0 for an empty sheet).
    int lastRow() const;
    int lastColumn(int row) const;  // the last column of that row holding a value
};

// Reads the workbook; nullopt, with the reason in error when given, when the file is not
// a workbook this reader understands. Numbers read as the general number format shows
// them, dates as the short date format.
std::optional<ReadSheet> readXlsx(const QString& path, QString* error = nullptr);
// The same for the sheet at index (from 0, in the workbook's order); nullopt when there is
// no such sheet. A negative index reads the active sheet.
std::optional<ReadSheet> readXlsxSheet(const QString& path, int index, QString* error = nullptr);
