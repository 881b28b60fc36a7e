#pragma once
#include <QString>

class Sheet;

// The head both journal-like exports share: a title merged over A2 to the last title
// column, bold, size 16, centred; the empty row 3 merged and centred the same way. The
// sheet prints landscape, as wide as the page.
void writeExportTitle(Sheet& sheet, const QString& title, const QString& lastTitleColumn);

// The table of an export, rows 4 to lastRow and columns A to lastColumn: thin borders and
// text format everywhere, a medium border round the header row, columns fitted.
void frameExportTable(Sheet& sheet, int lastRow, int lastColumn);
