#include "sheets/xlsx_writer.h"

#include <xlsxwriter.h>
#include <QFile>
#include <QHash>
#include <unordered_map>
#include <vector>

#include "sheets/sheet.h"

namespace {

// Every field of a style in one number: formats are looked up once a cell, so the key is
// cheap to make.
quint32 styleKey(const CellStyle& s) {
    return quint32(s.bold) | quint32(s.fontSize & 0x3ff) << 1 | quint32(s.hAlign) << 11 |
           quint32(s.vAlign) << 14 | quint32(s.border) << 16 | quint32(s.text) << 18 |
           quint32(s.quotePrefix) << 19 | quint32(s.date) << 20 | quint32(s.money) << 21 |
           quint32(s.wrap) << 22;
}

// The workbook's formats, each made once and shared by every cell of its style.
class Formats {
  public:
    explicit Formats(lxw_workbook* book) : book_(book) {}

    lxw_format* of(const CellStyle& s) {
        if (s == CellStyle{})
            return nullptr;
        const quint32 key = styleKey(s);
        if (auto it = cache_.constFind(key); it != cache_.constEnd())
            return *it;
        lxw_format* f = workbook_add_format(book_);
        if (s.bold)
            format_set_bold(f);
        if (s.fontSize != 11)
            format_set_font_size(f, s.fontSize);
        switch (s.hAlign) {
            case HAlign::Left:
                format_set_align(f, LXW_ALIGN_LEFT);
                break;
            case HAlign::Center:
                format_set_align(f, LXW_ALIGN_CENTER);
                break;
            case HAlign::Right:
                format_set_align(f, LXW_ALIGN_RIGHT);
                break;
            case HAlign::General:
                break;
        }
        switch (s.vAlign) {
            case VAlign::Top:
                format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
                break;
            case VAlign::Center:
                format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
                break;
            case VAlign::Bottom:
                break;
        }
        if (s.border == BorderWeight::Thin)
            format_set_border(f, LXW_BORDER_THIN);
        else if (s.border == BorderWeight::Medium)
            format_set_border(f, LXW_BORDER_MEDIUM);
        // A value typed with an apostrophe stays text: the text format keeps it so.
        if (s.wrap)
            format_set_text_wrap(f);
        if (s.date)
            format_set_num_format(f, "dd.mm.yyyy");
        else if (s.money)
            format_set_num_format(f, kMoneyFormat);
        else if (s.text || s.quotePrefix)
            format_set_num_format(f, "@");
        cache_.insert(key, f);
        return f;
    }

  private:
    lxw_workbook* book_;
    QHash<quint32, lxw_format*> cache_;
};

// The merged blocks of a sheet, by row, for telling which of their blank cells are written.
// A block shows as its top-left cell. Its frame is drawn from the cells along its edges:
// LibreOffice takes the right line from the top-right cell and the bottom line from the
// bottom-left one, while Excel draws every edge from each cell along it, so the whole
// outline is written (with the block's format) and only the cells inside are left out.
class MergedBlocks {
  public:
    explicit MergedBlocks(const Sheet& sheet) {
        for (const SheetRange& m : sheet.merges())
            for (int r = m.top; r <= m.bottom; ++r)
                byRow_[r].push_back(&m);
    }

    // The blocks crossing one row, and that row's formats.
    class Row {
      public:
        // Whether the blank cell at col, of a run of the given line weight, is written.
        bool drawn(int col, BorderWeight border) const {
            const SheetRange* m = blockAt(col);
            if (!m || (row_ == m->top && col == m->left))
                return true;  // a cell of its own, or the one a block shows
            if (border == BorderWeight::None)
                return false;
            // Spreadsheet applications draw a block's frame from the cells along its edges
            // (some from every one of them): the outline is written, the inside is not.
            return row_ == m->top || row_ == m->bottom || col == m->left || col == m->right;
        }

      private:
        friend class MergedBlocks;
        Row(int row, const std::vector<const SheetRange*>* blocks) : row_(row), blocks_(blocks) {}
        const SheetRange* blockAt(int col) const {
            if (blocks_)
                for (const SheetRange* m : *blocks_)
                    if (col >= m->left && col <= m->right)
                        return m;
            return nullptr;
        }
        int row_;
        const std::vector<const SheetRange*>* blocks_;
    };

    Row row(int row) const {
        auto it = byRow_.find(row);
        return Row(row, it == byRow_.end() ? nullptr : &it->second);
    }

  private:
    std::unordered_map<int, std::vector<const SheetRange*>> byRow_;
};

// Why a worksheet could not be written whole; empty when it was.
QString writeWorksheet(lxw_worksheet* ws, const Sheet& sheet, Formats& formats) {
    // Every call that writes something is checked: the library refuses a cell beyond the
    // sheet or a text too long for a cell by writing nothing.
    lxw_error failed = LXW_NO_ERROR;
    auto check = [&failed](lxw_error rc) {
        if (rc != LXW_NO_ERROR && failed == LXW_NO_ERROR)
            failed = rc;
    };
    if (sheet.pageBreaks().size() > kMaxPageBreaks)
        return QStringLiteral("на листе больше %1 разрывов страниц").arg(kMaxPageBreaks);

    const QMap<int, double>& widths = sheet.columnWidths();
    for (auto it = widths.begin(); it != widths.end(); ++it) {
        // Neighbouring columns of one width go in one call.
        auto end = it;
        while (std::next(end) != widths.end() && std::next(end).key() == end.key() + 1 &&
               std::next(end).value() == it.value())
            ++end;
        check(worksheet_set_column(ws, lxw_col_t(it.key() - 1), lxw_col_t(end.key() - 1),
                                   it.value(), nullptr));
        it = end;
    }

    // Merges first: given no format the library records them and writes no cell; the
    // cells written below, row by row, carry the formats.
    for (const SheetRange& m : sheet.merges())
        check(worksheet_merge_range(ws, lxw_row_t(m.top - 1), lxw_col_t(m.left - 1),
                                    lxw_row_t(m.bottom - 1), lxw_col_t(m.right - 1), "", nullptr));

    const MergedBlocks blocks(sheet);
    for (int r : sheet.rowNumbers()) {
        const QMap<int, QString>& values = sheet.values(r);
        const lxw_row_t row = lxw_row_t(r - 1);
        if (const std::optional<double> height = sheet.rowHeight(r))
            check(worksheet_set_row(ws, row, *height, nullptr));
        // A number goes as a number, without the text format of its block.
        auto write = [&](int c, const QString& text, CellStyle style) {
            const lxw_col_t col = lxw_col_t(c - 1);
            if (const std::optional<double> n = sheet.number(r, c)) {
                style.text = false;
                style.quotePrefix = false;
                check(worksheet_write_number(ws, row, col, *n, formats.of(style)));
                return;
            }
            const QByteArray bytes = text.toUtf8();
            check(worksheet_write_string(ws, row, col, bytes.constData(), formats.of(style)));
        };
        const QVector<Sheet::Run>& runs = sheet.runs(r);
        const MergedBlocks::Row here = blocks.row(r);
        for (const Sheet::Run& run : runs) {
            lxw_format* f = formats.of(run.style);
            if (!f)
                continue;
            for (int c = run.left; c <= run.right; ++c) {
                auto v = values.find(c);
                if (v != values.end() && !v.value().isEmpty())
                    write(c, v.value(), run.style);
                else if (here.drawn(c, run.style.border))
                    check(worksheet_write_blank(ws, row, lxw_col_t(c - 1), f));
            }
        }
        for (auto v = values.begin(); v != values.end(); ++v) {
            const CellStyle style = sheet.style(r, v.key());
            if (v.value().isEmpty() || formats.of(style))
                continue;  // written above with its format
            write(v.key(), v.value(), style);
        }
    }

    std::vector<lxw_row_t> breaks;
    for (int b : sheet.pageBreaks())
        breaks.push_back(lxw_row_t(b - 1));
    if (!breaks.empty()) {
        breaks.push_back(0);
        check(worksheet_set_h_pagebreaks(ws, breaks.data()));
    }
    worksheet_set_paper(ws, 9);  // A4
    const Sheet::PageSetup& page = sheet.pageSetup();
    if (page.landscape)
        worksheet_set_landscape(ws);
    worksheet_set_margins(ws, page.sideMargins, page.sideMargins, 0.75, 0.75);
    if (page.fitToWidth)
        worksheet_fit_to_pages(ws, 1, 0);
    else if (page.scale != 100)
        worksheet_set_print_scale(ws, uint16_t(page.scale));
    return failed == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw_strerror(failed));
}

}  // namespace

bool saveXlsx(const Sheet& sheet, const QString& path, QString* error) {
    return saveXlsx(QList<WorkbookSheet>{{QStringLiteral("Лист1"), &sheet}}, path, error);
}

bool saveXlsx(const QList<WorkbookSheet>& sheets, const QString& path, QString* error) {
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QByteArray file = QFile::encodeName(path);
    // Rows go to the file as they are written, in row order: a sheet of a hundred thousand
    // rows needs no tree of every cell in memory.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (!book)
        return fail(QStringLiteral("не удалось создать файл"));
    Formats formats(book);
    QString why;
    for (const WorkbookSheet& s : sheets) {
        const QByteArray name = s.name.toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(book, name.constData());
        why = !ws ? QStringLiteral("лист «%1» не создан").arg(s.name)
                  : writeWorksheet(ws, *s.sheet, formats);
        if (!why.isEmpty())
            break;
    }
    const lxw_error rc = workbook_close(book);
    if (!why.isEmpty()) {
        QFile::remove(path);  // no file that holds less than was written
        return fail(why);
    }
    if (rc != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(rc)));
    return true;
}
