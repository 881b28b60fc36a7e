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
};

// The active worksheet of an .xlsx or .xlsm workbook.
struct ReadSheet {
    QMap<QPair<int, int>, ReadCell> cells;  // (row, column) from 1
    QVector<SheetRange> merges;
    QVector<int> pageBreaks;  // rows a printed page starts at
    QMap<int, double> columnWidths;

    QString text(int row, int col) const { return cells.value({row, col}).text; }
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
