/*
 * Reads one worksheet of an .xlsx/.xlsm zip into a ReadSheet of cell texts, styles, column widths,
 * merges and page breaks. readXlsxSheet opens the archive and finds the sheet's path through
 * workbook.xml and its relationships. It reads the shared strings and styles before walking the
 * sheet XML, because a cell's text may index the shared strings and its style index picks from
 * cellXfs. Archive caps every inflated part, the walk caps the cell count and checks each position
 * against the grid, and every failure sets a short Russian message in error.
 */
#include "sheets/xlsx_reader.h"

#include <zip.h>
#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "data/formatting.h"

namespace {

// What the reader accepts of a workbook, well beyond any office list, so that a damaged or
// hostile file (an entry that inflates to gigabytes, a cell at row two billion) is refused
// before it takes the machine's memory.
constexpr zip_uint64_t kMaxEntryBytes = 64 * 1024 * 1024;  // one inflated part of the file
constexpr int kMaxCells = 1000000;                         // cells (and shared strings) read

// Entries of the workbook's zip archive.
class Archive {
  public:
    // Missing means there is no such entry, Damaged that it could not be opened or inflated, and
    // TooLarge that it passes kMaxEntryBytes.
    enum class Read { Done, Missing, Damaged, TooLarge };

    // A failed open leaves zip_ null, so read may only be called once isOpen is true.
    explicit Archive(const QString& path) {
        int err = 0;
        zip_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    }
    ~Archive() {
        if (zip_)
            zip_close(zip_);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool isOpen() const { return zip_ != nullptr; }

    // The entry's bytes into data. The size the archive claims is not trusted: reading
    // stops past kMaxEntryBytes whatever the entry says of itself.
    Read read(const QString& name, QByteArray& data) const {
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(zip_, n.constData(), 0, &st) != 0)
            return Read::Missing;
        if ((st.valid & ZIP_STAT_SIZE) && st.size > kMaxEntryBytes)
            return Read::TooLarge;
        zip_file_t* f = zip_fopen(zip_, n.constData(), 0);
        if (!f)
            return Read::Damaged;
        data.clear();
        constexpr qsizetype kChunk = 1024 * 1024;
        Read result = Read::Done;
        for (;;) {
            const qsizetype at = data.size();
            // The check comes before each 1 MiB chunk: a part of exactly 64 MiB ends on a read of
            // 0 and is Done, while any more data means a 65th chunk is read and then refused as
            // TooLarge.
            if (zip_uint64_t(at) > kMaxEntryBytes) {
                result = Read::TooLarge;
                break;
            }
            // The buffer grows by a chunk, is filled in place, then shrinks to what was actually
            // read.
            data.resize(at + kChunk);
            const zip_int64_t got = zip_fread(f, data.data() + at, zip_uint64_t(kChunk));
            if (got < 0) {
                result = Read::Damaged;
                break;
            }
            data.resize(at + got);
            if (got == 0)
                break;
        }
        zip_fclose(f);
        // On failure no partial data is handed back.
        if (result != Read::Done)
            data.clear();
        return result;
    }

  private:
    zip_t* zip_ = nullptr;
};

// One cellXfs entry: numFmt, font and border index into the Styles lists, just as a cell's style
// index s points at this entry.
struct Xf {
    int numFmt = 0;
    int font = 0;
    int border = 0;
    bool quotePrefix = false;
    bool wrap = false;
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
};

struct Styles {
    QMap<int, QString> numFmts;           // custom formats by id
    QVector<std::pair<bool, int>> fonts;  // bold, size
    QVector<BorderWeight> borders;
    QVector<Xf> xfs;

    // An index outside cellXfs gives a default CellStyle; a font or border index outside its list
    // leaves the default font and BorderWeight::None.
    CellStyle cellStyle(int s) const {
        CellStyle c;
        if (s < 0 || s >= xfs.size())
            return c;
        const Xf& x = xfs[s];
        if (x.font >= 0 && x.font < fonts.size()) {
            c.bold = fonts[x.font].first;
            c.fontSize = fonts[x.font].second;
        }
        c.border =
            x.border >= 0 && x.border < borders.size() ? borders[x.border] : BorderWeight::None;
        // Format 49 is the built-in text format, the same as a custom "@".
        c.text = x.numFmt == 49 || numFmts.value(x.numFmt) == QLatin1String("@");
        c.quotePrefix = x.quotePrefix;
        c.date = isDate(s);
        // 4 is the spreadsheet's own number of the same format.
        c.money = x.numFmt == 4 || numFmts.value(x.numFmt) == QLatin1String(kMoneyFormat);
        c.wrap = x.wrap;
        c.hAlign = x.hAlign;
        c.vAlign = x.vAlign;
        return c;
    }

    bool isDate(int s) const {
        if (s < 0 || s >= xfs.size())
            return false;
        const int id = xfs[s].numFmt;
        // Built-in ids 14 to 22 and 45 to 47 are the standard's date and time formats. A custom
        // code has quoted literals and [...] sections removed, and then any d or y makes it a
        // date: [h]:mm is not a date, dd.mm.yyyy is, and an unknown id gives an empty code and
        // false.
        if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
            return true;
        QString code = numFmts.value(id);
        code.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\[[^\\]]*\\]")));
        return code.contains(QLatin1Char('d'), Qt::CaseInsensitive) ||
               code.contains(QLatin1Char('y'), Qt::CaseInsensitive);
    }
};

// Any style not named here, such as medium, thick or double, counts as Medium; an empty or missing
// style is None.
BorderWeight borderWeight(const QStringView style) {
    if (style.isEmpty() || style == u"none")
        return BorderWeight::None;
    if (style == u"thin" || style == u"hair" || style == u"dotted" || style == u"dashed")
        return BorderWeight::Thin;
    return BorderWeight::Medium;
}

HAlign hAlignOf(const QStringView a) {
    if (a == u"left")
        return HAlign::Left;
    if (a == u"center" || a == u"centerContinuous")
        return HAlign::Center;
    if (a == u"right")
        return HAlign::Right;
    return HAlign::General;
}

VAlign vAlignOf(const QStringView a) {
    if (a == u"top")
        return VAlign::Top;
    if (a == u"center")
        return VAlign::Center;
    return VAlign::Bottom;
}

Styles readStyles(const QByteArray& xml) {
    Styles st;
    QXmlStreamReader x(xml);
    // in tracks the open section, so a <font>, <border> or <xf> counts only inside fonts, borders
    // or cellXfs, and the xf elements of cellStyleXfs are skipped. List positions are the ids that
    // fontId, borderId and s refer to.
    enum class In { None, Fonts, Borders, CellXfs } in = In::None;
    bool inBorder = false;
    while (!x.atEnd()) {
        x.readNext();
        const QStringView name = x.name();
        if (x.isEndElement()) {
            if (name == u"fonts" || name == u"borders" || name == u"cellXfs")
                in = In::None;
            if (name == u"border")
                inBorder = false;
            continue;
        }
        if (!x.isStartElement())
            continue;
        const QXmlStreamAttributes a = x.attributes();
        if (name == u"numFmt") {
            st.numFmts.insert(a.value(QLatin1String("numFmtId")).toInt(),
                              a.value(QLatin1String("formatCode")).toString());
        } else if (name == u"fonts") {
            in = In::Fonts;
        } else if (name == u"borders") {
            in = In::Borders;
        } else if (name == u"cellXfs") {
            in = In::CellXfs;
        } else if (in == In::Fonts && name == u"font") {
            // A font starts as not bold at size 11 until its <b> and <sz> children say otherwise;
            // a <b/> without val counts as bold.
            st.fonts.append({false, 11});
        } else if (in == In::Fonts && name == u"b" && !st.fonts.isEmpty()) {
            st.fonts.last().first =
                a.value(QLatin1String("val")) != u"0" && a.value(QLatin1String("val")) != u"false";
        } else if (in == In::Fonts && name == u"sz" && !st.fonts.isEmpty()) {
            st.fonts.last().second = qRound(a.value(QLatin1String("val")).toDouble());
        } else if (in == In::Borders && name == u"border") {
            st.borders.append(BorderWeight::None);
            inBorder = true;
        } else if (in == In::Borders && inBorder && name == u"left") {
            // A border's weight comes from its <left> side alone.
            st.borders.last() = borderWeight(a.value(QLatin1String("style")));
        } else if (in == In::CellXfs && name == u"xf") {
            Xf f;
            f.numFmt = a.value(QLatin1String("numFmtId")).toInt();
            f.font = a.value(QLatin1String("fontId")).toInt();
            f.border = a.value(QLatin1String("borderId")).toInt();
            f.quotePrefix = a.value(QLatin1String("quotePrefix")) == u"1";
            st.xfs.append(f);
        } else if (in == In::CellXfs && name == u"alignment" && !st.xfs.isEmpty()) {
            // An <alignment> child sets the alignment and wrapping of the xf read just before it;
            // a missing attribute gives General, Bottom and no wrap.
            st.xfs.last().hAlign = hAlignOf(a.value(QLatin1String("horizontal")));
            st.xfs.last().vAlign = vAlignOf(a.value(QLatin1String("vertical")));
            st.xfs.last().wrap = a.value(QLatin1String("wrapText")) == u"1";
        }
    }
    return st;
}

// The texts of <si> items: plain <t>, or the runs of rich text (phonetic hints left out).
// Nullopt when the part is damaged or holds more strings than any sheet we read can use.
std::optional<QStringList> readSharedStrings(const QByteArray& xml) {
    QStringList out;
    QXmlStreamReader x(xml);
    // phonetic counts open <rPh> elements, so a <t> inside a phonetic hint is skipped at any
    // depth.
    int phonetic = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            // Checked before appending, so the list never holds more than kMaxCells strings.
            if (x.name() == u"si" && out.size() >= kMaxCells)
                return std::nullopt;
            if (x.name() == u"si")
                out.append(QString());
            else if (x.name() == u"rPh")
                ++phonetic;
            else if (x.name() == u"t" && !phonetic && !out.isEmpty())
                out.last() += x.readElementText();
        } else if (x.isEndElement() && x.name() == u"rPh") {
            --phonetic;
        }
    }
    if (x.hasError())
        return std::nullopt;
    return out;
}

// The sheet the workbook opens on (or the one at index, from 0, when given), as a path
// inside the archive.
QString sheetPathOf(const QByteArray& workbook, const QByteArray& rels, int index) {
    QXmlStreamReader x(workbook);
    // activeTab defaults to 0; sheet ids are gathered in workbook order from any attribute whose
    // local name is id, which covers r:id.
    int active = 0;
    QStringList ids;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == u"workbookView")
            active = x.attributes().value(QLatin1String("activeTab")).toInt();
        else if (x.name() == u"sheet") {
            for (const QXmlStreamAttribute& a : x.attributes())
                if (a.name() == u"id")
                    ids << a.value().toString();
        }
    }
    if (ids.isEmpty() || index >= ids.size())
        return {};
    // A negative index means the active tab, falling back to the first sheet when activeTab is
    // past the list.
    const QString id = index >= 0 ? ids[index] : ids.value(active, ids.first());
    QXmlStreamReader r(rels);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"Relationship" &&
            r.attributes().value(QLatin1String("Id")) == id) {
            const QString target = r.attributes().value(QLatin1String("Target")).toString();
            // Targets are relative to xl/ unless absolute: worksheets/sheet2.xml and
            // /xl/worksheets/sheet2.xml both give xl/worksheets/sheet2.xml.
            return target.startsWith(QLatin1Char('/')) ? target.mid(1)
                                                       : QStringLiteral("xl/") + target;
        }
    }
    // No relationship with that id gives an empty path, which readXlsxSheet reports as a book
    // without sheets.
    return {};
}

// Returns (row, column): for B12 the letters B go to columnNumber and the digits give row 12; a
// reference without digits gives row 0.
std::pair<int, int> cellPosition(const QStringView ref) {
    int i = 0;
    while (i < ref.size() && ref[i].isLetter())
        ++i;
    return {ref.mid(i).toInt(), columnNumber(ref.left(i).toString())};
}

// A column's width as the file stores it (characters with the cell padding, in 1/256)
// back to the characters of the default font the user set.
double characterWidth(double stored) {
    // Example: a stored 8.43 is 59.01, rounded to 59 pixels, which is (59 - 5) / 7 = 7.71
    // characters.
    const double pixels = qRound(stored * 7);
    const double chars = pixels < 12 ? pixels / 12 : (pixels - 5) / 7;
    return qRound(chars * 100) / 100.0;
}

QString numberText(const QString& raw, bool date) {
    bool ok = false;
    const double v = raw.toDouble(&ok);
    if (!ok)
        return raw;
    // The serial counts days from 1899-12-30, so 45000.75 becomes the day 45000 days after it,
    // with the fraction dropped; values outside the range print as plain decimals.
    if (date && v >= 1 && v < 2958466)  // serial days from 1899-12-30
        return dateText(QDate(1899, 12, 30).addDays(qint64(v)));
    return decimalText(v);
}

}  // namespace

bool ReadSheet::hasMerge(const QString& address) const {
    const SheetRange r = SheetRange::parse(address);
    // Matches only a merge equal to the whole range, not one that contains it.
    return std::any_of(merges.begin(), merges.end(), [&](const SheetRange& m) { return m == r; });
}

int ReadSheet::lastRow() const {
    // Cells that hold only a style and no text do not count.
    int last = 0;
    for (auto it = cells.begin(); it != cells.end(); ++it)
        if (!it.value().text.isEmpty())
            last = std::max(last, it.key().first);
    return last;
}

int ReadSheet::lastColumn(int row) const {
    int last = 0;
    // Cells are keyed by (row, column), so lowerBound({row, 0}) lands on the row's first cell and
    // the walk ends where the next row begins.
    for (auto it = cells.lowerBound({row, 0}); it != cells.end() && it.key().first == row; ++it)
        if (!it.value().text.isEmpty())
            last = it.key().second;
    return last;
}

std::optional<ReadSheet> readXlsx(const QString& path, QString* error) {
    // -1 asks sheetPathOf for the sheet the workbook opens on.
    return readXlsxSheet(path, -1, error);
}

std::optional<ReadSheet> readXlsxSheet(const QString& path, int index, QString* error) {
    auto fail = [error](const char* why) -> std::optional<ReadSheet> {
        if (error)
            *error = QString::fromUtf8(why);
        return std::nullopt;
    };
    constexpr char kDamaged[] = "лист книги повреждён";
    constexpr char kTooLarge[] = "книга слишком велика";
    constexpr char kNoSheets[] = "в книге нет листов";
    using Read = Archive::Read;
    // A missing workbook part reads as a book without sheets; other failures read as damaged or
    // too large.
    auto failRead = [&](Read r) {
        return fail(r == Read::TooLarge ? kTooLarge : r == Read::Missing ? kNoSheets : kDamaged);
    };
    Archive zip(path);
    if (!zip.isOpen())
        return fail("файл не является книгой .xlsx");
    QByteArray workbook;
    QByteArray rels;
    if (const Read r = zip.read(QStringLiteral("xl/workbook.xml"), workbook); r != Read::Done)
        return failRead(r);
    if (const Read r = zip.read(QStringLiteral("xl/_rels/workbook.xml.rels"), rels);
        r != Read::Done)
        return failRead(r);
    const QString sheetPath = sheetPathOf(workbook, rels, index);
    if (sheetPath.isEmpty())
        return fail(kNoSheets);
    QByteArray sheetXml;
    if (const Read r = zip.read(sheetPath, sheetXml); r != Read::Done)
        return failRead(r);
    // Both parts are optional; present, they must be read whole (a cell's text comes from
    // the shared strings).
    QByteArray sharedXml;
    const Read sharedRead = zip.read(QStringLiteral("xl/sharedStrings.xml"), sharedXml);
    if (sharedRead != Read::Done && sharedRead != Read::Missing)
        return failRead(sharedRead);
    const std::optional<QStringList> shared =
        sharedRead == Read::Missing ? QStringList() : readSharedStrings(sharedXml);
    if (!shared)
        return fail(kDamaged);
    QByteArray stylesXml;
    if (const Read r = zip.read(QStringLiteral("xl/styles.xml"), stylesXml);
        r != Read::Done && r != Read::Missing)
        return failRead(r);
    // A missing styles part leaves stylesXml empty, so every style keeps its defaults.
    const Styles styles = readStyles(stylesXml);

    ReadSheet out;
    QXmlStreamReader x(sheetXml);
    // rowNumber and colNumber give positions to rows and cells without an r attribute: a row
    // follows the one before, and a cell follows the cell before it in its row.
    int rowNumber = 0;
    int colNumber = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const QStringView name = x.name();
        const QXmlStreamAttributes a = x.attributes();
        if (name == u"row") {
            rowNumber = a.hasAttribute(QLatin1String("r")) ? a.value(QLatin1String("r")).toInt()
                                                           : rowNumber + 1;
            colNumber = 0;
        } else if (name == u"c") {
            auto [r, c] = a.hasAttribute(QLatin1String("r"))
                              ? cellPosition(a.value(QLatin1String("r")))
                              : std::pair<int, int>{rowNumber, colNumber + 1};
            // A reference with letters but no digits takes the current row.
            if (r <= 0)
                r = rowNumber;
            // A cell outside the sheet's grid is no cell a spreadsheet wrote.
            if (r < 1 || r > kMaxRow || c < 1 || c > kMaxColumn)
                return fail(kDamaged);
            // Counted before inserting, so a sheet stops at kMaxCells cells; a repeated position
            // overwrites its cell without counting again.
            if (out.cells.size() >= kMaxCells)
                return fail(kTooLarge);
            colNumber = c;
            // A missing s reads as style 0, and a missing t as empty, which falls to the number
            // branch.
            const int s = a.value(QLatin1String("s")).toInt();
            const QString type = a.value(QLatin1String("t")).toString();
            ReadCell cell;
            cell.style = styles.cellStyle(s);
            // The value: <v> for most types, <is><t> for inline strings.
            while (!x.atEnd()) {
                // This loop consumes everything up to </c>, so the outer loop never sees a cell's
                // children; the <t> runs of an inline string are appended in order.
                x.readNext();
                if (x.isEndElement() && x.name() == u"c")
                    break;
                if (!x.isStartElement())
                    continue;
                if (x.name() == u"v") {
                    const QString raw = x.readElementText();
                    if (type == u"s") {
                        bool isIndex = false;
                        const int index = raw.toInt(&isIndex);
                        // A shared index that is not a number or lies past the list makes the
                        // sheet damaged, not an empty cell.
                        if (!isIndex || index < 0 || index >= shared->size())
                            return fail(kDamaged);
                        cell.text = shared->at(index);
                    } else if (type == u"b")
                        cell.text = raw == u"1" ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
                    else if (type == u"str" || type == u"e" || type == u"inlineStr")
                        cell.text = raw;
                    else {
                        // Other types are numbers: the text shows a date when the style's format
                        // is a date, and number keeps the value itself.
                        cell.text = numberText(raw, styles.isDate(s));
                        bool isNumber = false;
                        const double n = raw.toDouble(&isNumber);
                        if (isNumber)
                            cell.number = n;
                    }
                } else if (x.name() == u"t") {
                    cell.text += x.readElementText();
                }
            }
            out.cells.insert(qMakePair(r, c), cell);
        } else if (name == u"col") {
            // min is at least 1, and the loop stops at max or kMaxColumn; a missing max reads as 0
            // and sets no column.
            const int min = std::max(1, a.value(QLatin1String("min")).toInt());
            const int max = a.value(QLatin1String("max")).toInt();
            for (int c = min; c <= max && c <= kMaxColumn; ++c)
                out.columnWidths.insert(c,
                                        characterWidth(a.value(QLatin1String("width")).toDouble()));
        } else if (name == u"mergeCell") {
            out.merges << SheetRange::parse(a.value(QLatin1String("ref")).toString());
        } else if (name == u"rowBreaks") {
            // Breaks are collected until </rowBreaks>, each stored as its id plus one.
            while (!x.atEnd()) {
                x.readNext();
                if (x.isEndElement() && x.name() == u"rowBreaks")
                    break;
                if (x.isStartElement() && x.name() == u"brk")
                    out.pageBreaks << x.attributes().value(QLatin1String("id")).toInt() + 1;
            }
        }
    }
    // An XML error anywhere in the sheet fails the read, even after cells were collected.
    if (x.hasError())
        return fail(kDamaged);
    return out;
}
