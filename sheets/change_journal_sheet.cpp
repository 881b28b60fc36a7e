/*
 * Writes the change journal's entries into a six-column sheet and saves it. changeJournalSheet
 * puts the title and the headers on row 4, writes one row per entry from row 5, and widens and
 * wraps the changes column. exportChangeJournal checks the journal right before it builds the
 * sheet under guarded and saves it.
 */
#include "sheets/change_journal_sheet.h"

#include "admin/change_journal_model.h"
#include "admin/change_journal_query.h"
#include "core/guarded.h"
#include "data/row_set.h"
#include "sheets/sheet.h"
#include "sheets/sheet_blocks.h"
#include "sheets/sheet_output.h"
#include "sheets/sheets_texts.h"

namespace {
// The changes column: wide enough for a line of words, its rows as tall as their lines.
constexpr int kChangesColumn = 6;
constexpr double kChangesWidth = 70;
}  // namespace

Sheet changeJournalSheet(const RowSet& journalRows, const JournalPeriod& period) {
    Sheet sheet;
    const QString format = QStringLiteral("dd.MM.yyyy");
    writeExportTitle(sheet,
                     QStringLiteral("Журнал изменений (с ") + period.from.toString(format) +
                         QStringLiteral(" по ") + period.to.toString(format) + QLatin1Char(')'),
                     QStringLiteral("F"));
    const QStringList headers{QStringLiteral("Время"),         QStringLiteral("Пользователь"),
                              QStringLiteral("Рабочее место"), QStringLiteral("Гараж"),
                              QStringLiteral("Что"),           QStringLiteral("Изменения")};
    for (int c = 0; c < headers.size(); ++c)
        sheet.setCell(4, c + 1, headers[c]);
    sheet.setHAlign(SheetRange::parse(QStringLiteral("A4:F4")), HAlign::Center);

    for (int r = 0; r < journalRows.rowCount(); ++r) {
        auto v = [&](const char* f) { return journalRows.value(r, QLatin1String(f)); };
        // The headers sit on row 4, so entry 0 lands on row 5.
        const int sr = 5 + r;
        sheet.setCell(sr, 1, journalMomentText(v("MOMENT")));
        sheet.setCell(sr, 2, v("PROG_USER").toString());
        sheet.setCell(sr, 3, v("WORKPLACE").toString());
        sheet.setCell(sr, 4, v("NUMGAR").toString());
        sheet.setCell(sr, 5, v(kJournalWhatColumn).toString());
        sheet.setCell(sr, kChangesColumn, v(kJournalLinesColumn).toString());
    }
    // With three entries the table ends at row 7; with none it ends at row 4, the header row.
    const int lastRow = 4 + journalRows.rowCount();
    frameExportTable(sheet, lastRow, int(headers.size()));
    const SheetRange changes{5, kChangesColumn, lastRow, kChangesColumn};
    sheet.setColumnWidth(kChangesColumn, kChangesColumn, kChangesWidth);
    // With no entries, the ranges starting at row 5 would end above their start at row 4, so
    // wrapping, alignment and fitting are skipped.
    if (journalRows.rowCount() > 0) {
        sheet.setWrap(changes);
        // Top alignment across all six columns keeps each entry's short cells level with the first
        // line of its tall changes cell.
        sheet.setVAlign(SheetRange{5, 1, lastRow, kChangesColumn}, VAlign::Top);
        sheet.fitWrappedRows(changes);
    }
    return sheet;
}

Outcome exportChangeJournal(Session& session, const RowSet& journalRows,
                            const JournalPeriod& period) {
    // The right is checked before anything is built, so a refusal writes no sheet.
    const Outcome refused = checkJournalRight(session);
    if (refused.hasMessage())
        return refused;
    // A failure while writing becomes an error outcome, and nothing is saved.
    Result<Sheet> sheet = guarded([&] { return changeJournalSheet(journalRows, period); });
    if (!sheet)
        return Outcome::error(QString::fromUtf8(kSheetFailed));
    return saveAndOpenSheet(session, *sheet, QStringLiteral("Журнал изменений"));
}
