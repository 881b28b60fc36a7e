/*
 * Reads the active sheet of an .xls, .xlsx/.xlsm or ";"-separated text file into rows of cell
 * texts, choosing the reader by the file's extension. Each reader turns its own cell values into
 * display text and drops trailing empty rows, so callers see one shape whatever the format. A text
 * line whose quote does not close becomes a nullopt row instead of failing the whole file.
 */
#include "sheets/workbook_rows.h"

#include <freexl.h>
#include <QDate>
#include <QFile>
#include <QFileInfo>

#include "data/formatting.h"
#include "sheets/text_file.h"
#include "sheets/xls_active_sheet.h"
#include "sheets/xlsx_reader.h"

namespace {

// Every row from 1 up to the last non-empty one is kept, so a blank row in the middle becomes an
// empty list and rows keep their sheet positions.
std::optional<WorkbookRows> fromXlsx(const QString& path, QString* error) {
    const std::optional<ReadSheet> sheet = readXlsx(path, error);
    if (!sheet)
        return std::nullopt;
    WorkbookRows rows;
    const int last = sheet->lastRow();
    for (int r = 1; r <= last; ++r) {
        QStringList cells;
        const int cols = sheet->lastColumn(r);
        for (int c = 1; c <= cols; ++c)
            cells << sheet->text(r, c);
        rows << cells;
    }
    return rows;
}

// Integers print as they are, doubles through decimalText, and texts and times as libfreexl gives
// them; any cell type not handled here becomes empty.
QString freexlText(const FreeXL_CellValue& v) {
    switch (v.type) {
        case FREEXL_CELL_INT:
            return QString::number(v.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return decimalText(v.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_TIME:
            return QString::fromUtf8(v.value.text_value);
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME: {
            // "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS": the date as the short date format shows it.
            const QString t = QString::fromUtf8(v.value.text_value);
            const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
            // A value whose first ten characters are not a valid ISO date is returned as libfreexl
            // wrote it.
            return d.isValid() ? dateText(d) : t;
        }
        default:
            return {};
    }
}

// The file is read a second time for the sheet it opens on; far beyond any list of garages.
constexpr qint64 kMaxXlsBytes = 64 * 1024 * 1024;

// Which of libfreexl's sheets is the one the workbook opens on: the first when the
// workbook does not say.
unsigned short activeSheetIndex(const void* handle, unsigned int sheets, const QString& path) {
    // Any failure here (unreadable, oversized, not a compound file, no sheet list, no matching
    // name) falls back to sheet 0, so the import still reads a sheet.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxXlsBytes)
        return 0;
    const std::optional<QByteArray> book = xlsBookStream(f.read(kMaxXlsBytes));
    const std::optional<QString> active = book ? xlsActiveSheetName(*book) : std::nullopt;
    if (!active)
        return 0;
    for (unsigned int i = 0; i < sheets && i <= 0xFFFF; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle, (unsigned short)i, &name) == FREEXL_OK && name &&
            QString::fromUtf8(name) == *active)
            return (unsigned short)i;
    }
    return 0;
}

std::optional<WorkbookRows> fromXls(const QString& path, QString* error) {
    const void* handle = nullptr;
    // A handle left behind by a failed open is closed before returning.
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        if (error)
            *error = QStringLiteral("файл не является книгой .xls");
        return std::nullopt;
    }
    WorkbookRows rows;
    unsigned int sheets = 0;
    unsigned int count = 0;
    unsigned short cols = 0;
    // The && chain stops at the first failing step, and ok being false then skips the row loop, so
    // the handle is still closed below on every path.
    bool ok = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) == FREEXL_OK &&
              sheets > 0 &&
              freexl_select_active_worksheet(handle, activeSheetIndex(handle, sheets, path)) ==
                  FREEXL_OK &&
              freexl_worksheet_dimensions(handle, &count, &cols) == FREEXL_OK;
    for (unsigned int r = 0; ok && r < count; ++r) {
        QStringList cells;
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) {
                ok = false;
                break;
            }
            cells << freexlText(v);
        }
        // libfreexl gives one column count for the whole sheet; empty cells at a row's end are
        // dropped to match the per-row lists of the other readers.
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        rows << cells;
    }
    freexl_close(handle);
    if (!ok) {
        if (error)
            *error = QStringLiteral("лист книги не читается");
        return std::nullopt;
    }
    while (!rows.isEmpty() && rows.last()->isEmpty())
        rows.removeLast();
    return rows;
}

std::optional<WorkbookRows> fromCsv(const QString& path, QString* error) {
    const std::optional<QString> text = readImportText(path, error);
    if (!text)
        return std::nullopt;
    WorkbookRows rows;
    for (const QString& line : textLines(*text))
        rows << csvFields(line);
    // A trailing nullopt row stops the trimming, so an unclosed quote on the last line is still
    // reported.
    while (!rows.isEmpty() && rows.last() && rows.last()->join(QString()).isEmpty())
        rows.removeLast();
    return rows;
}

}  // namespace

// Splits on ";" outside quotes. For example, a;"b;c";"d""e" gives a, b;c and d"e; x"y keeps the
// quote as a character; "ab"c gives abc; "ab gives nullopt; an empty line gives one empty field.
std::optional<QStringList> csvFields(const QString& line) {
    QStringList out;
    QString field;
    bool quoted = false;
    bool atStart = true;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char(';')) {
            out << field;
            field.clear();
            // atStart is set again only after a separator, so a quote opens a field only when it
            // is the field's first character.
            atStart = true;
            continue;
        } else if (c == QLatin1Char('"') && atStart) {
            quoted = true;
        } else {
            field += c;
        }
        atStart = false;
    }
    if (quoted)
        return std::nullopt;
    out << field;
    return out;
}

std::optional<WorkbookRows> readWorkbookRows(const QString& path, QString* error) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("xls"))
        return fromXls(path, error);
    if (ext == QLatin1String("csv") || ext == QLatin1String("txt"))
        return fromCsv(path, error);
    // .xlsx, .xlsm and anything else: a file the spreadsheet opens is most likely one.
    return fromXlsx(path, error);
}
