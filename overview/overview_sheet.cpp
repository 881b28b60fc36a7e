/*
 * Lays the overview's three tables one under another on one sheet and saves it with the charts'
 * pictures. overviewSheet writes the title, then the reading time on row 3. The totals start on
 * row 4, and the months and debtors follow. Each writer returns the row where the next table may
 * begin. saveOverview checks the right and builds the sheet under guarded. It writes the pictures
 * beside the sheet's file name, and only then saves and opens the workbook. If anything fails, it
 * removes the pictures.
 */
#include "overview/overview_sheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include "core/guarded.h"
#include "core/rights.h"
#include "core/session.h"
#include "data/formatting.h"
#include "overview/overview_report.h"
#include "sheets/sheet.h"
#include "sheets/sheet_blocks.h"
#include "sheets/sheet_output.h"
#include "sheets/sheets_texts.h"

namespace {

// Gives the last column letter of the title's span and the width of the autofit range.
constexpr int kColumns = 6;  // the months' table is the widest

// A table's caption, one row above its header; the header, bold and centred. The row of
// the first line below it.
int writeHeader(Sheet& sheet, int row, const QString& caption, const QStringList& headers) {
    sheet.setCell(row, 1, caption);
    sheet.setBold(SheetRange{row, 1, row, 1}, true);
    ++row;
    for (int c = 0; c < headers.size(); ++c)
        sheet.setCell(row, c + 1, headers[c]);
    sheet.setHAlign(SheetRange{row, 1, row, int(headers.size())}, HAlign::Center);
    return row + 1;
}

int writeTotals(Sheet& sheet, int row, const OverviewReport& report) {
    const QStringList headers = overviewTotalsHeaders();
    // The header row is one below the caption; it and the last written line, row - 1, give
    // frameExportTable the span of header and lines.
    const int header = row + 1;
    row = writeHeader(sheet, row,
                      QStringLiteral("Долги и переплаты на ") + dateText(report.made.date()),
                      headers);
    for (const OverviewTotalsLine& line : overviewTotalsLines(report.totals)) {
        sheet.setCell(row, 1, line.service);
        sheet.setMoney(row, 2, line.owed);
        sheet.setMoney(row, 3, line.overpaid);
        sheet.setNumber(row, 4, line.debtors);
        if (line.total)
            sheet.setBold(SheetRange{row, 1, row, int(headers.size())}, true);
        ++row;
    }
    frameExportTable(sheet, row - 1, int(headers.size()), header);
    // The returned row leaves one blank row before the next caption: totals from row 4 with three
    // lines fill rows 6 to 8, leave 9 empty and return 10.
    return row + 1;
}

int writeMonths(Sheet& sheet, int row, const OverviewReport& report) {
    const QStringList headers = overviewMonthsHeaders();
    const int header = row + 1;
    row = writeHeader(sheet, row, QStringLiteral("По месяцам"), headers);
    for (const MonthFigures& m : report.months) {
        sheet.setCell(row, 1, overviewMonthText(m.month));
        sheet.setMoney(row, 2, m.cash);
        sheet.setMoney(row, 3, m.bank);
        // The total received is not stored in the figures; it is cash plus bank, computed for each
        // month.
        sheet.setMoney(row, 4, m.cash + m.bank);
        sheet.setMoney(row, 5, m.charged);
        sheet.setMoney(row, 6, m.duesDebt);
        ++row;
    }
    frameExportTable(sheet, row - 1, int(headers.size()), header);
    return row + 1;
}

int writeDebtors(Sheet& sheet, int row, const OverviewReport& report) {
    const QStringList headers = overviewDebtorsHeaders();
    const int header = row + 1;
    row = writeHeader(sheet, row, QStringLiteral("Наибольшие долги"), headers);
    const RowSet& d = report.debtors;
    // row advances together with r, so after the loop it is one past the last debtor; with no
    // debtors the frame ends at the header row.
    for (int r = 0; r < d.rowCount(); ++r, ++row) {
        sheet.setCell(row, 1, d.value(r, QStringLiteral("NUMGAR")).toString());
        sheet.setCell(row, 2, d.value(r, QStringLiteral("FIO")).toString());
        sheet.setCell(row, 3, d.value(r, QStringLiteral("TEL")).toString());
        sheet.setMoney(row, 4, d.value(r, QStringLiteral("DEBT")).toDouble());
    }
    frameExportTable(sheet, row - 1, int(headers.size()), header);
    return row + 1;
}

// Drops the last five characters, those of ".xlsx": a sheet path ending "Сводка X.xlsx" with the
// name "платежи" gives "Сводка X - платежи.png" in the same folder.
QString picturePath(const QString& sheetPath, const QString& name) {
    QString stem = sheetPath;
    stem.chop(int(qstrlen(".xlsx")));
    return stem + QStringLiteral(" - ") + name + QStringLiteral(".png");
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
// short write leaves nothing at path.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

// The last column's letter is 'A' + 5, 'F', the end of the title's span.
Sheet overviewSheet(const OverviewReport& report) {
    Sheet sheet;
    const QString last = QString(QChar(u'A' + kColumns - 1));
    writeExportTitle(sheet, QStringLiteral("Сводка за ") + overviewPeriodText(report.choice), last);
    sheet.setCell(
        3, 1,
        QStringLiteral("Данные на ") + report.made.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    int row = writeTotals(sheet, 4, report);
    row = writeMonths(sheet, row, report);
    writeDebtors(sheet, row, report);
    // One width per column for all three tables: the widest text of any of them.
    sheet.autofit(SheetRange{5, 1, sheet.lastRow(), kColumns});
    return sheet;
}

Outcome saveOverview(Session& session, const OverviewReport& report,
                     const QList<OverviewPicture>& pictures) {
    const Outcome refused = checkRight(session.prv, Right::ZK, kLevelView);
    if (refused.hasMessage())
        return refused;
    // A failure while building the sheet is reported as the generic sheet error, before any file
    // is written.
    Result<Sheet> sheet = guarded([&] { return overviewSheet(report); });
    if (!sheet)
        return Outcome::error(QString::fromUtf8(kSheetFailed));
    const QString path = sheetFileName(session, QStringLiteral("Сводка"));
    QStringList written;
    // ok carries through the loop: a failed mkpath skips every picture, and the first failed write
    // stops the rest.
    bool ok = QDir().mkpath(QFileInfo(path).absolutePath());
    for (const OverviewPicture& p : pictures) {
        if (!ok)
            break;
        // The name is recorded before the write, so the cleanup below also covers the picture
        // whose write failed.
        written << picturePath(path, p.name);
        ok = writeFile(written.last(), p.png);
    }
    if (!ok) {
        for (const QString& file : written)
            QFile::remove(file);
        return Outcome::error(QString::fromUtf8(kSheetFailed));
    }
    const Outcome opened =
        saveAndOpenWorkbook(session, {{QStringLiteral("Сводка"), &*sheet}}, path);
    // Only an Error outcome removes the pictures; any other kind leaves them beside the sheet.
    if (opened.kind == Outcome::Kind::Error)
        for (const QString& file : written)
            QFile::remove(file);
    return opened;
}
