/*
 * Writes the parts the journal-style exports share onto a Sheet: a landscape page fitted to width
 * with a merged, bold, centred title in row 2 and a merged spacer row 3; a table frame applied
 * once the rows are filled; and helpers that put nullable database values into cells as numbers,
 * money or dates.
 */
#include "sheets/sheet_blocks.h"

#include <QDateTime>
#include "sheets/sheet.h"

namespace {
constexpr int kTitleRow = 2;
}  // namespace

void writeExportTitle(Sheet& sheet, const QString& title, const QString& lastTitleColumn) {
    Sheet::PageSetup page;
    page.landscape = true;  // a table as wide as the register's prints across the page
    page.fitToWidth = true;
    page.sideMargins = 0.4;
    sheet.setPageSetup(page);
    sheet.setCell(kTitleRow, 1, title);
    const SheetRange titleRow =
        SheetRange::parse(QStringLiteral("A2:") + lastTitleColumn + QStringLiteral("2"));
    sheet.merge(titleRow);
    sheet.setBold(titleRow, true);
    sheet.setFontSize(titleRow, 16);
    sheet.setHAlign(titleRow, HAlign::Center);
    const SheetRange spacer =
        SheetRange::parse(QStringLiteral("A3:") + lastTitleColumn + QStringLiteral("3"));
    sheet.merge(spacer);
    sheet.setHAlign(spacer, HAlign::Center);
}

void frameExportTable(Sheet& sheet, int lastRow, int lastColumn, int headerRow) {
    const SheetRange table{headerRow, 1, lastRow, lastColumn};
    // Thin borders go on first and the header row is then re-bordered medium, so it keeps the
    // heavier line; autofit runs last so it measures texts with their final styles.
    sheet.setBorders(table, BorderWeight::Thin);
    sheet.setTextFormat(table);
    sheet.setBorders(SheetRange{headerRow, 1, headerRow, lastColumn}, BorderWeight::Medium);
    sheet.autofit(table);
}

void setNumberCell(Sheet& sheet, int row, int col, const QVariant& value) {
    if (value.isNull())
        sheet.setCell(row, col, QString());
    else
        sheet.setNumber(row, col, value.toDouble());
}

void setMoneyCell(Sheet& sheet, int row, int col, const QVariant& value) {
    if (value.isNull())
        sheet.setCell(row, col, QString());
    else
        sheet.setMoney(row, col, value.toDouble());
}

void setDateCell(Sheet& sheet, int row, int col, const QVariant& value) {
    if (value.isNull())
        sheet.setCell(row, col, QString());
    else
        sheet.setDate(row, col,
                      value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().date()
                                                                    : value.toDate());
}
