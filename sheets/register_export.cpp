/*
 * Builds the register's export sheet and saves it: a dated title, a header row at row 4, and one
 * row per register row from row 5, then a frame around the table. The columns are nine fixed ones,
 * followed by debt columns that appear only for services whose settings flag is exactly 1.
 * exportRegister checks the cash view right first, then builds the sheet from the session's
 * settings row and the clock's date, and saves and opens it.
 */
#include "sheets/register_export.h"

#include "core/clock.h"
#include "core/rights.h"
#include "core/session.h"
#include "data/formatting.h"
#include "data/resources.h"
#include "data/row_set.h"
#include "data/tdm.h"
#include "sheets/sheet.h"
#include "sheets/sheet_blocks.h"
#include "sheets/sheet_output.h"

namespace {

// One exported column: its header text, the RowSet field it reads, and whether the value is forced
// to text.
struct ExportColumn {
    QString header;
    QString field;
    bool asText;  // written with a leading apostrophe
};

// Column order is the fixed columns, then dues when CHV_ACT is 1, then one column per resource in
// kResources order; for example, CHV_ACT on plus two resources switched on gives 12 columns.
QVector<ExportColumn> exportColumns(const QVariantMap& sett) {
    QVector<ExportColumn> cols{
        {QStringLiteral("Инв. №"), QStringLiteral("INV"), false},
        {QStringLiteral("№ гар."), QStringLiteral("NUMGAR"), false},
        {QStringLiteral("№ ряда"), QStringLiteral("NUMRD"), false},
        {QStringLiteral("Тип"), QStringLiteral("VIDSTR"), false},
        {QStringLiteral("Ответственный"), QStringLiteral("OTV"), false},
        {QStringLiteral("Телефон"), QStringLiteral("TEL"), false},
        {QStringLiteral("ДР отв-го"), QStringLiteral("BIRTHDAY"), false},
        {QStringLiteral("Льгота"), QStringLiteral("LGOTA"), false},
        {QStringLiteral("№ уд-я"), QStringLiteral("NUMLGOT"), false},
    };
    // A debt column only for a flag of exactly 1.
    auto on = [&sett](const char* flag) { return sett.value(QLatin1String(flag)).toInt() == 1; };
    if (on("CHV_ACT"))
        cols.append({QStringLiteral("Взносы долг"), QStringLiteral("VznosS"), true});
    for (const ResourceDef& r : kResources) {
        if (!on(r.settingsFlag))
            continue;
        // The sheet spells the heating column out in full.
        const QString header =
            r.code == 5 ? QStringLiteral("Отопление долг") : QString::fromUtf8(r.registerCaption);
        // Resource debt columns read the resource's text field and are written as text, like the
        // dues column.
        cols.append({header, QString::fromLatin1(r.textField), true});
    }
    return cols;
}

}  // namespace

Sheet registerSheet(const RowSet& registerRows, const QVariantMap& settRow, const QDate& today) {
    // The register's rows are copied so that clearing the index leaves the caller's grid order
    // untouched.
    RowSet rows = registerRows;
    rows.clearIndex();  // the order of the database, not of the grid
    const QVector<ExportColumn> cols = exportColumns(settRow);

    Sheet sheet;
    writeExportTitle(
        sheet, QStringLiteral("Экспорт данных за ") + today.toString(QStringLiteral("dd.MM.yyyy")),
        QStringLiteral("K"));
    for (int c = 0; c < cols.size(); ++c)
        sheet.setCell(4, c + 1, cols[c].header);
    sheet.setHAlign(SheetRange::parse(QStringLiteral("A4:K4")), HAlign::Center);
    // The last data row is 4 plus the number of rows; for example, 30 rows fill sheet rows 5 to
    // 34.
    const int lastRow = 4 + rows.rowCount();
    sheet.setTextFormat(SheetRange{4, 1, lastRow, columnNumber(QStringLiteral("N"))});

    // Field indices are resolved once; a field the RowSet lacks gives a negative index, which
    // yields an empty cell.
    QVector<int> fields;
    for (const ExportColumn& c : cols)
        fields << rows.columnIndex(c.field);
    for (int r = 0; r < rows.rowCount(); ++r) {
        for (int c = 0; c < cols.size(); ++c) {
            const QVariant value = fields[c] < 0 ? QVariant() : rows.value(r, fields[c]);
            // A date stays a date, so that the sheet sorts it by the calendar.
            if (cols[c].field == QLatin1String("BIRTHDAY")) {
                setDateCell(sheet, 5 + r, c + 1, value);
                continue;
            }
            const QString text = valueText(value);
            // For asText columns the apostrophe prefix stops the spreadsheet from reading the
            // value as a number.
            sheet.setCell(5 + r, c + 1, cols[c].asText ? QLatin1Char('\'') + text : text);
        }
    }
    frameExportTable(sheet, lastRow, cols.size());
    return sheet;
}

Outcome exportRegister(Session& session, const RowSet& registerRows) {
    const Outcome refused = checkRight(session.prv, Right::ZK, kLevelView);
    // When the right is refused, its message is returned and no sheet is built.
    if (refused.hasMessage())
        return refused;
    const Sheet sheet = registerSheet(registerRows, session.tdm.sett(), session.clock.today());
    return saveAndOpenSheet(session, sheet, QStringLiteral("Экспорт данных"));
}
