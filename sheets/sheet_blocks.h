#pragma once
#include <QString>
#include <QVariant>

class Sheet;

// The head both journal-like exports share: a title merged over A2 to the last title
// column, bold, size 16, centred; the empty row 3 merged and centred the same way. The
// sheet prints landscape, as wide as the page.
void writeExportTitle(Sheet& sheet, const QString& title, const QString& lastTitleColumn);

// The table of an export, rows headerRow (4 by default) to lastRow and columns A to
// lastColumn: thin borders and text format everywhere, a medium border round the header
// row, columns fitted.
void frameExportTable(Sheet& sheet, int lastRow, int lastColumn, int headerRow = 4);

// A value of a database column into a cell as a number, or as a date (the day of a date
// and time); a null leaves the cell empty.
void setNumberCell(Sheet& sheet, int row, int col, const QVariant& value);
// The same for a sum of money: a number shown to kopecks (Sheet::setMoney).
void setMoneyCell(Sheet& sheet, int row, int col, const QVariant& value);
void setDateCell(Sheet& sheet, int row, int col, const QVariant& value);
