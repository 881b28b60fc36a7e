#pragma once
#include <QDate>
#include <QMap>
#include <QString>
#include <QVector>
#include <functional>
#include <map>
#include <optional>
#include "sheets/sheet_range.h"

// Alignment codes as the spreadsheet's automation passes them.
enum class HAlign { General = 1, Left = 2, Center = 3, Right = 4 };
enum class VAlign { Top = 1, Center = 2, Bottom = 3 };
// The number format of money as the file stores it: thousands apart, two decimals.
inline constexpr char kMoneyFormat[] = "#,##0.00";
// Continuous line of the given weight on every edge of a cell, or none.
enum class BorderWeight { None = 0, Thin = 2, Medium = 3 };

struct CellStyle {
    bool bold = false;
    int fontSize = 11;
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    BorderWeight border = BorderWeight::None;
    bool text = false;         // number format "@": the value stays text as typed
    bool quotePrefix = false;  // typed with a leading apostrophe
    bool date = false;         // number format "dd.mm.yyyy": a day number shown as a date
    bool money = false;        // number format "#,##0.00": thousands apart, two decimals
    bool wrap = false;         // a long text goes on in the cell's next lines

    bool operator==(const CellStyle& o) const {
        return bold == o.bold && fontSize == o.fontSize && hAlign == o.hAlign &&
               vAlign == o.vAlign && border == o.border && text == o.text &&
               quotePrefix == o.quotePrefix && date == o.date && money == o.money && wrap == o.wrap;
    }
    bool operator!=(const CellStyle& o) const { return !(*this == o); }
};

// One worksheet being written: values, merged blocks, cell formats, column widths and page
// breaks, kept in memory until the workbook is saved (sheets/xlsx_writer.h). The
// operations are those the office's documents are written with: set a cell, then format a
// block (merge, bold, size, alignment, borders, text format), widths, breaks, autofit.
// Formats are kept per row as runs of equal cells, so styling whole rows of a long sheet
// stays cheap.
class Sheet {
  public:
    // Rows and columns from 1. A text typed with a leading apostrophe is kept as text
    // without the apostrophe, as the spreadsheet does.
    void setCell(int row, int col, const QString& text);
    QString cell(int row, int col) const;
    CellStyle style(int row, int col) const;
    // A number kept as a number, so that the spreadsheet sums and sorts it (the text
    // format of its block does not make it text); the cell reads, and is fitted, as the
    // general number format shows it.
    void setNumber(int row, int col, double value);
    // A sum of money kept as a number and shown to kopecks with its thousands apart, as
    // the office writes money; the stored value is not rounded.
    void setMoney(int row, int col, double value);
    // A date kept as the spreadsheet's day number and shown as dd.mm.yyyy; an invalid date
    // leaves the cell empty.
    void setDate(int row, int col, const QDate& date);
    // The number of a cell set by setNumber or setDate.
    std::optional<double> number(int row, int col) const;

    void merge(const SheetRange& range);
    void setBold(const SheetRange& range, bool bold);
    void setFontSize(const SheetRange& range, int size);
    void setHAlign(const SheetRange& range, HAlign align);
    void setVAlign(const SheetRange& range, VAlign align);
    void setBorders(const SheetRange& range, BorderWeight weight);
    void setTextFormat(const SheetRange& range);
    // Numbers of the range shown as money, "1 234,50" (the grouping is the reader's locale).
    void setMoneyFormat(const SheetRange& range);
    void setWrap(const SheetRange& range);
    // Width in characters of the default font.
    void setColumnWidth(int first, int last, double width);
    // A printed page ends above this row.
    void addPageBreak(int beforeRow);
    // Columns of the range as wide as the longest text in the range's cells that are not
    // part of a merged block needs.
    void autofit(const SheetRange& range);
    // Rows of the range as tall as their wrapped texts need, the words broken into lines as
    // wide as the cell (a merged block: its columns together), measured as autofit measures;
    // a row whose texts fit on one line keeps the spreadsheet's own height.
    void fitWrappedRows(const SheetRange& range);
    // Height in points set by fitWrappedRows; nullopt for the spreadsheet's own.
    std::optional<double> rowHeight(int row) const;

    // One block of a document in one call: merged, aligned, optionally with thin borders,
    // text format, optionally bold, font size, then its value.
    struct BlockStyle {
        HAlign hAlign = HAlign::Left;
        VAlign vAlign = VAlign::Bottom;
        bool borders = false;
        bool bold = false;
        int fontSize = 10;
    };
    void insertData(const SheetRange& range, const QString& text, const BlockStyle& style);

    // How the sheet prints. Fitting to the page's width overrides the scale (and a
    // spreadsheet then ignores manual page breaks, so sheets with breaks use a scale).
    struct PageSetup {
        bool landscape = false;
        bool fitToWidth = false;
        int scale = 100;           // per cent
        double sideMargins = 0.7;  // inches, left and right
    };
    void setPageSetup(const PageSetup& setup) { page_ = setup; }
    const PageSetup& pageSetup() const { return page_; }

    // What the writer walks.
    struct Run {
        int left;
        int right;
        CellStyle style;
    };
    int lastRow() const;
    int lastColumn() const;
    QVector<int> rowNumbers() const;  // rows holding values or formats, ascending
    const QVector<Run>& runs(int row) const;
    const QMap<int, QString>& values(int row) const;
    const QVector<SheetRange>& merges() const { return merges_; }
    const QVector<int>& pageBreaks() const { return breaks_; }
    const QMap<int, double>& columnWidths() const { return widths_; }
    // The merged block whose top-left cell this is, or nullptr.
    const SheetRange* mergeAt(int row, int col) const;

  private:
    struct Row {
        QMap<int, QString> values;
        QMap<int, double> numbers;  // cells holding a number; values keep how they read
        std::optional<double> height;
        QVector<Run> runs;            // ascending, disjoint; cells outside any run have the default
        QMap<int, int> mergeCorners;  // column of a merged block's top-left cell -> merges_
    };
    template <class F>
    void restyle(const SheetRange& range, F change);
    static void restyleRow(Row& row, int left, int right, const std::function<void(CellStyle&)>& f);
    bool inMerge(int row, int col) const;

    std::map<int, Row> rows_;
    QVector<SheetRange> merges_;
    QVector<int> breaks_;
    QMap<int, double> widths_;
    PageSetup page_;
};
