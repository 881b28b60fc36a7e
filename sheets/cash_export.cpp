/*
 * Turns the cash journal's rows into a seven-column sheet and saves it. cashSheet writes the
 * title, puts the headers on row 4 and writes one sheet row per journal row from row 5.
 * exportCashJournal builds that sheet under guarded, so a failure while writing becomes an error
 * outcome before anything is saved.
 */
#include "sheets/cash_export.h"

#include "cash/cash_texts.h"
#include "core/guarded.h"
#include "core/session.h"
#include "data/formatting.h"
#include "data/row_set.h"
#include "sheets/sheet.h"
#include "sheets/sheet_blocks.h"
#include "sheets/sheet_output.h"
#include "sheets/sheets_texts.h"

Sheet cashSheet(TDM& dm, const RowSet& journalRows, const QDate& from, const QDate& to) {
    // This is a copy, so clearing its index leaves the caller's row set as it was.
    RowSet rows = journalRows;
    rows.clearIndex();
    Sheet sheet;
    const QString format = QStringLiteral("dd.MM.yyyy");
    // The title spans columns A to G, matching the seven headers.
    writeExportTitle(sheet,
                     QStringLiteral("Кассовые операции (с ") + from.toString(format) +
                         QStringLiteral(" по ") + to.toString(format) + QLatin1Char(')'),
                     QStringLiteral("G"));
    const QStringList headers{QStringLiteral("№ п/п"),      QStringLiteral("№ плат."),
                              QStringLiteral("Дата"),       QStringLiteral("Сумма"),
                              QStringLiteral("Назначение"), QStringLiteral("Примечание"),
                              QStringLiteral("Оплатил")};
    for (int c = 0; c < headers.size(); ++c)
        sheet.setCell(4, c + 1, headers[c]);
    sheet.setHAlign(SheetRange::parse(QStringLiteral("A4:G4")), HAlign::Center);

    // Both text columns must be present; with only one of them, every row falls back to working
    // the texts out.
    const bool hasTexts =
        rows.hasColumn(QStringLiteral("NaznStr")) && rows.hasColumn(QStringLiteral("Otv"));
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QVariantMap row = rows.rowMap(r);
        auto v = [&row](const char* f) { return row.value(QLatin1String(f)); };
        QString purpose;
        QString payer;
        if (hasTexts) {
            purpose = v("NaznStr").toString();
            payer = v("Otv").toString();
        } else {
            // TIPOPER chooses how the purpose and payer are worded, and the payer text also reads
            // through dm.
            const int tip = v("TIPOPER").toInt();
            purpose = journalPurposeText(tip, v("NAZN"), v("NUMGAR"), v("SUM_ED"), v("NAZ"));
            payer = journalPayerText(dm, tip, v("KOD_GAR").toInt(), v("KTOOPL"));
        }
        // Row 4 holds the headers, so journal row 0 lands on sheet row 5.
        const int sr = 5 + r;
        // Numbers and dates stay numbers and dates, so that the sheet sums and sorts them;
        // the receipt number is a text of the payer's.
        setNumberCell(sheet, sr, 1, v("NUMPP"));
        sheet.setCell(sr, 2, valueText(v("NUMKV")));
        setDateCell(sheet, sr, 3, v("DATPL"));
        setMoneyCell(sheet, sr, 4, v("SUMMA"));
        sheet.setCell(sr, 5, purpose);
        sheet.setCell(sr, 6, v("PRIM").toString());
        sheet.setCell(sr, 7, payer);
    }
    // The last row is 4 plus the row count, so with no rows only the header row is framed.
    frameExportTable(sheet, 4 + rows.rowCount(), headers.size());
    return sheet;
}

Outcome exportCashJournal(Session& session, const RowSet& journalRows, const QDate& from,
                          const QDate& to) {
    // Any failure inside guarded gives an empty result and an error outcome, and nothing is saved.
    Result<Sheet> sheet = guarded([&] { return cashSheet(session.tdm, journalRows, from, to); });
    if (!sheet)
        return Outcome::error(QString::fromUtf8(kSheetFailed));
    return saveAndOpenSheet(session, *sheet, QStringLiteral("Кассовые операции"));
}
