#pragma once
#include <QString>

// A block of cells, rows and columns counted from 1 as the spreadsheet addresses them.
struct SheetRange {
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;

    // "A2", "A2:K2", "A:CV" (whole columns: rows 1..kMaxRow). An address that cannot be
    // read gives an invalid range.
    static SheetRange parse(const QString& address);
    static SheetRange cell(int row, int col) { return {row, col, row, col}; }
    // Columns given by letters ("A:CV") on the one row given.
    static SheetRange columns(const QString& letters, int row);
    static SheetRange rows(const QString& letters, int top, int bottom);

    bool isValid() const;
    bool contains(int row, int col) const {
        return row >= top && row <= bottom && col >= left && col <= right;
    }
    bool operator==(const SheetRange& o) const {
        return top == o.top && left == o.left && bottom == o.bottom && right == o.right;
    }
    QString address() const;  // "A2:K2", or "A2" for one cell
};

inline constexpr int kMaxRow = 1048576;
inline constexpr int kMaxColumn = 16384;

// "A" = 1, "Z" = 26, "AA" = 27, "CV" = 100; 0 for anything else.
int columnNumber(const QString& letters);
QString columnLetters(int column);
