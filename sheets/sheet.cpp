/*
 * Builds a worksheet in memory as a map from row number to Row, each holding display texts, the
 * numbers behind numeric cells, an optional height, style runs and the corners of merged blocks.
 * Cell setters write the text first and then record the number or style. Every formatting call
 * goes through restyle into restyleRow, which splits and rejoins a row's runs so they stay
 * ascending, disjoint and with no touching equal neighbours. Widths and heights are estimated from
 * character counts, so autofit must run after texts and styles are in place, and fitWrappedRows
 * after the widths it reads are set.
 */
#include "sheets/sheet.h"

#include <algorithm>
#include <cmath>
#include "data/formatting.h"

namespace {

// Returned by reference for rows that do not exist, so reading a row never inserts it into rows_.
const QVector<Sheet::Run> kNoRuns;
const QMap<int, QString> kNoValues;

// Width in characters of the default font that a text takes: capitals and wide letters
// take more room than digits and small letters; bold and larger fonts widen the text.
double textUnits(QStringView text, const CellStyle& style) {
    // Each character counts 0.5 (blanks and light punctuation), 1.3 (capitals, lowercase m and w
    // and a few listed letters) or 1.0. The sum is scaled by font size over 11 and by 1.1 when
    // bold; "Total" at size 11, not bold, is 1.3 + 4 × 1.0 = 5.3 units.
    double units = 0;
    for (QChar ch : text) {
        if (ch.isSpace() || ch == QLatin1Char('.') || ch == QLatin1Char(',') ||
            ch == QLatin1Char(':') || ch == QLatin1Char(';') || ch == QLatin1Char('\''))
            units += 0.5;
        else if (ch.isUpper() || ch == QChar(0x0448) || ch == QChar(0x0449) ||
                 ch == QChar(0x0436) || ch == QChar(0x043C) || ch == QChar(0x044E) ||
                 ch == QLatin1Char('m') || ch == QLatin1Char('w'))
            units += 1.3;
        else
            units += 1.0;
    }
    return units * style.fontSize / 11.0 * (style.bold ? 1.1 : 1.0);
}

// Padding added to every measured text and subtracted from a cell's width before wrapping.
constexpr double kCellMargins = 1.5;
constexpr double kDefaultColumnWidth = 8.43;

// Width in characters that a text needs in its cell.
double textWidth(const QString& text, const CellStyle& style) {
    return textUnits(text, style) + kCellMargins;
}

// The lines a wrapped text takes in a cell of the given width: words go on a line while
// they fit, a word longer than a line takes lines of its own.
int wrappedLines(const QString& text, const CellStyle& style, double width) {
    // Usable width is floored at one unit, so a column narrower than its margins still gives a
    // finite line count.
    const double room = std::max(1.0, width - kCellMargins);
    const double blank = textUnits(QStringLiteral(" "), style);
    int lines = 0;
    // Each newline-separated paragraph starts its own line, so an empty text still counts one
    // line.
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        ++lines;
        double used = 0;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const double w = textUnits(word, style);
            // A word joins the line with a blank before it, or starts a new line if that
            // overflows; with room 8.5 and words of 4, 4 and 2 units, 4 + 0.5 + 4 = 8.5 fits, then
            // 8.5 + 0.5 + 2 does not, giving 2 lines.
            if (used > 0 && used + blank + w > room) {
                ++lines;
                used = 0;
            }
            // A word wider than a line takes ceil(w / room) lines and leaves its remainder as the
            // used part of the last; w = 20 and room 8.5 add 2 lines and leave 3 units used.
            if (used == 0 && w > room) {
                lines += int(std::ceil(w / room)) - 1;
                used = w - std::floor(w / room) * room;
                continue;
            }
            used += (used > 0 ? blank : 0) + w;
        }
    }
    return lines;
}

}  // namespace

void Sheet::setCell(int row, int col, const QString& text) {
    Row& r = rows_[row];
    // A number from an earlier setNumber or setDate is dropped so the cell becomes plain text;
    // setNumber relies on this and records its number only after calling here.
    r.numbers.remove(col);
    // "'007" is stored as "007" with quotePrefix set on that one cell.
    if (text.startsWith(QLatin1Char('\''))) {
        r.values[col] = text.mid(1);
        restyleRow(r, col, col, [](CellStyle& s) { s.quotePrefix = true; });
    } else {
        r.values[col] = text;
    }
}

void Sheet::setNumber(int row, int col, double value) {
    // The text is the general-number form; the number goes in afterwards because setCell clears
    // it.
    setCell(row, col, decimalText(value));
    rows_[row].numbers.insert(col, value);
}

void Sheet::setMoney(int row, int col, double value) {
    // The grouped text is what autofit measures; the money flag marks the cell for the money
    // number format.
    setCell(row, col, groupedMoneyText(value));
    Row& r = rows_[row];
    r.numbers.insert(col, value);
    restyleRow(r, col, col, [](CellStyle& s) { s.money = true; });
}

void Sheet::setDate(int row, int col, const QDate& date) {
    if (!date.isValid()) {
        setCell(row, col, QString());
        return;
    }
    // Day numbers count from 30 December 1899, as the spreadsheet's dates do.
    setNumber(row, col, double(QDate(1899, 12, 30).daysTo(date)));
    // setNumber wrote the day number's decimal text; it is replaced by the date text while the
    // number stays, so 1 January 1900 reads as a date and stores 2.
    Row& r = rows_[row];
    r.values[col] = dateText(date);
    restyleRow(r, col, col, [](CellStyle& s) { s.date = true; });
}

// A row never written, or a cell since overwritten by setCell, gives nullopt.
std::optional<double> Sheet::number(int row, int col) const {
    auto it = rows_.find(row);
    if (it == rows_.end() || !it->second.numbers.contains(col))
        return std::nullopt;
    return it->second.numbers.value(col);
}

QString Sheet::cell(int row, int col) const {
    auto it = rows_.find(row);
    return it == rows_.end() ? QString() : it->second.values.value(col);
}

CellStyle Sheet::style(int row, int col) const {
    for (const Run& run : runs(row))
        if (col >= run.left && col <= run.right)
            return run.style;
    return {};
}

// Applies f to columns left..right of one row; cells in no run start from the default CellStyle
// before f is applied.
void Sheet::restyleRow(Row& row, int left, int right, const std::function<void(CellStyle&)>& f) {
    // Blocks are mostly written from left to right: a range right of every run adds one.
    if (row.runs.isEmpty() || row.runs.last().right < left) {
        // The whole range lies right of the last run: one new run, joined to the last when they
        // touch and end up equal, without rebuilding the vector.
        Run run{left, right, CellStyle{}};
        f(run.style);
        Run* last = row.runs.isEmpty() ? nullptr : &row.runs.last();
        if (last && last->right + 1 == left && last->style == run.style)
            last->right = right;
        else
            row.runs << run;
        return;
    }
    QVector<Run> out;
    out.reserve(row.runs.size() + 3);
    int next = left;  // first column of [left, right] not yet placed
    for (const Run& run : row.runs) {
        // Runs clear of the range are copied; the first one beyond it first flushes any unplaced
        // columns of the range as a styled gap, keeping the output ascending.
        if (run.right < left || run.left > right) {
            if (run.left > right && next <= right) {
                Run gap{next, right, CellStyle{}};
                f(gap.style);
                out << gap;
                next = right + 1;
            }
            out << run;
            continue;
        }
        // The part of an overlapping run left of the range keeps its old style.
        if (run.left < left)
            out << Run{run.left, left - 1, run.style};
        const int from = std::max(run.left, left);
        // Columns between the last placed one and this run had no run, so f is applied to the
        // default style for them.
        if (next < from) {
            Run gap{next, from - 1, CellStyle{}};
            f(gap.style);
            out << gap;
        }
        // Runs {1–5 A} restyled 3–7 bold give {1–2 A}, {3–5 A bold} and gap {6–7 default bold};
        // the merge below joins the last two only if those styles are equal.
        Run inside{from, std::min(run.right, right), run.style};
        f(inside.style);
        out << inside;
        next = inside.right + 1;
        // The part of the run right of the range keeps its old style.
        if (run.right > right)
            out << Run{right + 1, run.right, run.style};
    }
    // Columns of the range beyond every run still need a run of their own.
    if (next <= right) {
        Run gap{next, right, CellStyle{}};
        f(gap.style);
        out << gap;
    }
    // Neighbouring runs of one style become one.
    QVector<Run> merged;
    merged.reserve(out.size());
    for (const Run& run : out) {
        if (!merged.isEmpty() && merged.last().right + 1 == run.left &&
            merged.last().style == run.style)
            merged.last().right = run.right;
        else
            merged << run;
    }
    row.runs = std::move(merged);
}

template <class F>
void Sheet::restyle(const SheetRange& range, F change) {
    // An unreadable address parses to an invalid range, so formatting it does nothing.
    if (!range.isValid())
        return;
    const std::function<void(CellStyle&)> f = change;
    // Whole columns are formatted only as far as the sheet is written.
    const int bottom = range.bottom == kMaxRow ? std::max(range.top, lastRow()) : range.bottom;
    // rows_[r] creates each row it touches, so formatted empty rows appear in rowNumbers and
    // lastRow; on an empty sheet a whole-column range styles only its top row.
    for (int r = range.top; r <= bottom; ++r)
        restyleRow(rows_[r], range.left, range.right, f);
}

void Sheet::merge(const SheetRange& range) {
    // Invalid ranges and single cells are not recorded as merges.
    if (!range.isValid() || (range.top == range.bottom && range.left == range.right))
        return;
    // A merged block shows even when it stays empty: its top row is made here.
    rows_[range.top].mergeCorners.insert(range.left, int(merges_.size()));
    // mergeCorners keeps the block's index in merges_, which mergeAt resolves back to the range.
    merges_ << range;
}

void Sheet::setBold(const SheetRange& range, bool bold) {
    restyle(range, [bold](CellStyle& s) { s.bold = bold; });
}

void Sheet::setFontSize(const SheetRange& range, int size) {
    restyle(range, [size](CellStyle& s) { s.fontSize = size; });
}

void Sheet::setHAlign(const SheetRange& range, HAlign align) {
    restyle(range, [align](CellStyle& s) { s.hAlign = align; });
}

void Sheet::setVAlign(const SheetRange& range, VAlign align) {
    restyle(range, [align](CellStyle& s) { s.vAlign = align; });
}

void Sheet::setBorders(const SheetRange& range, BorderWeight weight) {
    restyle(range, [weight](CellStyle& s) { s.border = weight; });
}

void Sheet::setTextFormat(const SheetRange& range) {
    restyle(range, [](CellStyle& s) { s.text = true; });
}

void Sheet::setMoneyFormat(const SheetRange& range) {
    restyle(range, [](CellStyle& s) { s.money = true; });
}

void Sheet::setWrap(const SheetRange& range) {
    restyle(range, [](CellStyle& s) { s.wrap = true; });
}

void Sheet::setColumnWidth(int first, int last, double width) {
    // Columns are clamped to 1..kMaxColumn; first greater than last sets nothing.
    for (int c = std::max(1, first); c <= std::min(last, kMaxColumn); ++c)
        widths_[c] = width;
}

void Sheet::addPageBreak(int beforeRow) {
    // Row 1 and rows already listed are ignored; inserting at lower_bound keeps breaks_ ascending.
    if (beforeRow <= 1 || breaks_.contains(beforeRow))
        return;
    breaks_.insert(std::lower_bound(breaks_.begin(), breaks_.end(), beforeRow), beforeRow);
}

bool Sheet::inMerge(int row, int col) const {
    // Linear over every merged block, and true for the block's top-left cell too.
    return std::any_of(merges_.begin(), merges_.end(),
                       [&](const SheetRange& m) { return m.contains(row, col); });
}

void Sheet::autofit(const SheetRange& range) {
    if (!range.isValid())
        return;
    QMap<int, double> need;
    for (auto it = rows_.lower_bound(range.top); it != rows_.end() && it->first <= range.bottom;
         ++it) {
        const Row& row = it->second;
        for (auto v = row.values.lowerBound(range.left);
             v != row.values.end() && v.key() <= range.right; ++v) {
            // Empty cells and every cell of a merged block, its top-left one included, do not
            // widen their column.
            if (v.value().isEmpty() || inMerge(it->first, v.key()))
                continue;
            const double w = textWidth(v.value(), style(it->first, v.key()));
            need[v.key()] = std::max(need.value(v.key()), w);
        }
    }
    // Widths are rounded up to quarter characters and capped at 255; columns without measured text
    // keep their width. "Total" needs 5.3 + 1.5 = 6.8, giving 7.0.
    for (auto it = need.begin(); it != need.end(); ++it)
        widths_[it.key()] = std::min(255.0, std::ceil(it.value() * 4) / 4);
}

void Sheet::fitWrappedRows(const SheetRange& range) {
    if (!range.isValid())
        return;
    // Columns without a set width count at the default, so widths from autofit or setColumnWidth
    // must be set first.
    const auto widthOf = [this](int col) { return widths_.value(col, kDefaultColumnWidth); };
    for (auto it = rows_.lower_bound(range.top); it != rows_.end() && it->first <= range.bottom;
         ++it) {
        const int r = it->first;
        // Starting at one line means a row without wrapped text gets no height; 3 lines at font 10
        // give ceil(3 × 10 × 15 / 11) = 41 points.
        int lines = 1;
        int fontSize = 0;
        for (auto v = it->second.values.lowerBound(range.left);
             v != it->second.values.end() && v.key() <= range.right; ++v) {
            const CellStyle s = style(r, v.key());
            // The largest font in the row sizes every line, whether or not its cell wraps.
            fontSize = std::max(fontSize, s.fontSize);
            if (!s.wrap || v.value().isEmpty())
                continue;
            double width = 0;
            // A merged block's text wraps across its columns' summed widths; other cells inside a
            // block are skipped.
            if (const SheetRange* block = mergeAt(r, v.key())) {
                for (int c = block->left; c <= block->right; ++c)
                    width += widthOf(c);
            } else if (inMerge(r, v.key())) {
                continue;
            } else {
                width = widthOf(v.key());
            }
            lines = std::max(lines, wrappedLines(v.value(), s, width));
        }
        // The spreadsheet's own row is 15 points for its 11-point font.
        if (lines > 1)
            it->second.height = std::ceil(lines * fontSize * 15.0 / 11.0);
    }
}

std::optional<double> Sheet::rowHeight(int row) const {
    auto it = rows_.find(row);
    return it == rows_.end() ? std::nullopt : it->second.height;
}

void Sheet::insertData(const SheetRange& range, const QString& text, const BlockStyle& block) {
    // The block is merged and styled before its text goes into the top-left cell, so setCell's
    // quote-prefix flag lands on top of the block style.
    merge(range);
    restyle(range, [&block](CellStyle& s) {
        s.hAlign = block.hAlign;
        s.vAlign = block.vAlign;
        if (block.borders)
            s.border = BorderWeight::Thin;
        s.text = true;
        if (block.bold)
            s.bold = true;
        s.fontSize = block.fontSize;
    });
    setCell(range.top, range.left, text);
}

int Sheet::lastRow() const {
    return rows_.empty() ? 0 : rows_.rbegin()->first;
}

int Sheet::lastColumn() const {
    // Values, the right end of style runs and merged blocks all count, so a formatted but empty
    // column counts too.
    int last = 0;
    for (const auto& [n, row] : rows_) {
        if (!row.values.isEmpty())
            last = std::max(last, row.values.lastKey());
        if (!row.runs.isEmpty())
            last = std::max(last, row.runs.last().right);
    }
    for (const SheetRange& m : merges_)
        last = std::max(last, m.right);
    return last;
}

QVector<int> Sheet::rowNumbers() const {
    QVector<int> out;
    out.reserve(int(rows_.size()));
    for (const auto& [n, row] : rows_)
        out << n;
    return out;
}

const QVector<Sheet::Run>& Sheet::runs(int row) const {
    auto it = rows_.find(row);
    return it == rows_.end() ? kNoRuns : it->second.runs;
}

const QMap<int, QString>& Sheet::values(int row) const {
    auto it = rows_.find(row);
    return it == rows_.end() ? kNoValues : it->second.values;
}

const SheetRange* Sheet::mergeAt(int row, int col) const {
    auto it = rows_.find(row);
    if (it == rows_.end())
        return nullptr;
    auto corner = it->second.mergeCorners.constFind(col);
    // The pointer refers into merges_ and is valid only until the next merge call.
    return corner == it->second.mergeCorners.constEnd() ? nullptr : &merges_[*corner];
}
