/*
 * Tests the spreadsheet layer by building Sheet objects in memory, writing them with saveXlsx and
 * reading them back with readXlsx, then comparing texts, styles, merges, column widths and page
 * breaks. Other cases call the layer directly: range-address parsing, row heights fitted to
 * wrapped text, sheets the writer must refuse, text decoding, CSV field splitting, workbook read
 * failures and the xls active-sheet reader on intact and damaged bytes. The round-trip cases share
 * one temporary directory and one file name, so each write replaces the file left by the previous
 * case.
 */
#include <QtTest>
#include "sheets/sheet.h"
#include "sheets/text_file.h"
#include "sheets/workbook_rows.h"
#include "sheets/xls_active_sheet.h"
#include "sheets/xlsx_reader.h"
#include "sheets/xlsx_writer.h"
#include "tests/support/noise.h"

// The spreadsheet layer: what a written sheet holds when the file is read back, and the
// readers the import relies on.
class TstSheetLayer : public QObject {
    Q_OBJECT

  private slots:
    void addresses_data();
    void addresses();
    void writtenFormatsReadBack();
    void stylesOfOverlappingBlocks();
    void mergedBlocksWriteTheCellsThatDrawTheirLines();
    void autofitFollowsTheTexts();
    void wrappedRowsAsTallAsTheirLines_data();
    void wrappedRowsAsTallAsTheirLines();
    void pageBreaksAndWidths();
    void whatASheetCannotHoldFailsTheFile_data();
    void whatASheetCannotHoldFailsTheFile();
    void decodesByByteOrderMark_data();
    void decodesByByteOrderMark();
    void csvFieldsAsTheSpreadsheetWritesThem_data();
    void csvFieldsAsTheSpreadsheetWritesThem();
    void unreadableWorkbook();
    void activeSheetOfAnXls();

  private:
    ReadSheet roundTrip(const Sheet& sheet);
    // Lives as long as the test object, so every case writes into the same directory and reuses
    // file names in it.
    QTemporaryDir dir_;
};

// Any failure to write or read stops the whole run through qFatal instead of failing just the
// current case, so later comparisons never run on a missing sheet.
ReadSheet TstSheetLayer::roundTrip(const Sheet& sheet) {
    const QString path = dir_.filePath(QStringLiteral("t.xlsx"));
    // Removing the old file first keeps a file left by an earlier case from being read back as
    // this sheet.
    QFile::remove(path);
    QString error;
    if (!saveXlsx(sheet, path, &error))
        qFatal("not written: %s", qPrintable(error));
    const std::optional<ReadSheet> read = readXlsx(path, &error);
    if (!read)
        qFatal("not read: %s", qPrintable(error));
    return *read;
}

void TstSheetLayer::addresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("right");
    // Columns count from A = 1 and rows from 1; a single cell gives equal top and bottom and equal
    // left and right.
    QTest::newRow("cell") << "A2" << 2 << 1 << 2 << 1;
    QTest::newRow("block") << "A4:K20" << 4 << 1 << 20 << 11;
    // Letters work in base 26: CE = 3·26 + 5 = 83 and CV = 3·26 + 22 = 100.
    QTest::newRow("100th column") << "CE5:CV6" << 5 << 83 << 6 << 100;
    QTest::newRow("whole columns") << "A:CV" << 1 << 1 << kMaxRow << 100;
    QTest::newRow("lower case") << "aa1" << 1 << 27 << 1 << 27;
    // An address that starts with a digit parses to all zeros, which the round trip below treats
    // as invalid.
    QTest::newRow("nonsense") << "1A" << 0 << 0 << 0 << 0;
}

void TstSheetLayer::addresses() {
    QFETCH(QString, address);
    const SheetRange r = SheetRange::parse(address);
    QFETCH(int, top);
    QFETCH(int, left);
    QFETCH(int, bottom);
    QFETCH(int, right);
    QCOMPARE(r.top, top);
    QCOMPARE(r.left, left);
    QCOMPARE(r.bottom, bottom);
    QCOMPARE(r.right, right);
    // Only valid ranges that stop short of kMaxRow are re-parsed from their own address, so the
    // whole-column form is checked just by its bounds.
    if (r.isValid() && bottom != kMaxRow)
        QCOMPARE(SheetRange::parse(r.address()), r);
}

void TstSheetLayer::writtenFormatsReadBack() {
    Sheet s;
    s.setCell(2, 1, QStringLiteral("Заголовок"));
    const SheetRange title = SheetRange::parse(QStringLiteral("A2:K2"));
    s.merge(title);
    s.setBold(title, true);
    s.setFontSize(title, 16);
    s.setHAlign(title, HAlign::Center);
    s.setCell(4, 1, QStringLiteral("'+150"));
    s.setCell(4, 2, QStringLiteral("0012"));
    s.setTextFormat(SheetRange::parse(QStringLiteral("A4:B4")));
    // The later, medium call overrides the thin one only where they overlap: row 4 reads back
    // medium, row 5 thin, and C5 outside both gets no line.
    s.setBorders(SheetRange::parse(QStringLiteral("A4:B5")), BorderWeight::Thin);
    s.setBorders(SheetRange::parse(QStringLiteral("A4:B4")), BorderWeight::Medium);
    // The third field of the block style is the one that separates framed from plain in the
    // merged-block test below; here the block also comes back merged, right-aligned, size 10 and
    // marked as text.
    s.insertData(SheetRange::parse(QStringLiteral("C7:F7")), QStringLiteral("Итого"),
                 {HAlign::Right, VAlign::Bottom, true, true, 10});
    s.setNumber(8, 1, 1234.5);
    s.setMoneyFormat(SheetRange::parse(QStringLiteral("A8")));
    s.setCell(8, 2, QStringLiteral("длинный текст в несколько строк"));
    s.setWrap(SheetRange::parse(QStringLiteral("B8")));

    const ReadSheet r = roundTrip(s);
    QCOMPARE(r.text(2, 1), QStringLiteral("Заголовок"));
    QVERIFY(r.hasMerge(QStringLiteral("A2:K2")));
    QVERIFY(r.style(2, 1).bold);
    QCOMPARE(r.style(2, 1).fontSize, 16);
    QCOMPARE(r.style(2, 1).hAlign, HAlign::Center);
    QCOMPARE(r.text(4, 1), QStringLiteral("+150"));  // the apostrophe only marks text
    QVERIFY(r.style(4, 1).text);
    QCOMPARE(r.text(4, 2), QStringLiteral("0012"));
    QVERIFY(r.style(4, 2).text);
    QCOMPARE(r.style(4, 2).border, BorderWeight::Medium);
    QCOMPARE(r.style(5, 2).border, BorderWeight::Thin);
    QCOMPARE(r.style(5, 3).border, BorderWeight::None);
    QVERIFY(r.hasMerge(QStringLiteral("C7:F7")));
    QCOMPARE(r.text(7, 3), QStringLiteral("Итого"));
    QCOMPARE(r.style(7, 3).hAlign, HAlign::Right);
    QCOMPARE(r.style(7, 3).fontSize, 10);
    QVERIFY(r.style(7, 3).text);
    // Every cell of a framed block carries the line, so the block's right edge is drawn.
    QCOMPARE(r.style(7, 6).border, BorderWeight::Thin);
    QCOMPARE(r.number(8, 1), 1234.5);
    QVERIFY(r.style(8, 1).money);
    QVERIFY(!r.style(8, 1).text);
    QVERIFY(r.style(8, 2).wrap);
    QVERIFY(!r.style(8, 1).wrap);
}

// Checks Sheet::style directly, without a file, to show that each setter changes only its own
// attribute, so overlapping ranges combine. Column 5, for example, gets the thin border from B1:H1
// and size 14, but no bold, because E1 lies outside both bold ranges.
void TstSheetLayer::stylesOfOverlappingBlocks() {
    Sheet s;
    s.setBorders(SheetRange::parse(QStringLiteral("B1:H1")), BorderWeight::Thin);
    s.setBold(SheetRange::parse(QStringLiteral("A1:C1")), true);
    s.setFontSize(SheetRange::parse(QStringLiteral("E1:E1")), 14);
    s.setBold(SheetRange::parse(QStringLiteral("G1:J1")), true);
    struct Expect {
        int col;
        bool bold;
        BorderWeight border;
        int size;
    };
    const Expect expected[] = {
        {1, true, BorderWeight::None, 11},  {2, true, BorderWeight::Thin, 11},
        {3, true, BorderWeight::Thin, 11},  {4, false, BorderWeight::Thin, 11},
        {5, false, BorderWeight::Thin, 14}, {6, false, BorderWeight::Thin, 11},
        {7, true, BorderWeight::Thin, 11},  {8, true, BorderWeight::Thin, 11},
        {9, true, BorderWeight::None, 11},  {11, false, BorderWeight::None, 11}};
    // The column number is the failure message, so a mismatch names its column.
    for (const Expect& e : expected) {
        const CellStyle st = s.style(1, e.col);
        QVERIFY2(st.bold == e.bold && st.border == e.border && st.fontSize == e.size,
                 qPrintable(QString::number(e.col)));
    }
}

// A merged block shows as its top-left cell; of the others only those drawing its lines are
// written: the bottom-left one (bottom line of a taller block) and the top-right one (right
// line), unless a framed cell of its own beside it draws that line.
// A framed block writes its outline, so that every spreadsheet application draws its frame
// whole, and nothing inside it; an unframed block writes only the cell it shows.
void TstSheetLayer::mergedBlocksWriteTheCellsThatDrawTheirLines() {
    Sheet s;
    const Sheet::BlockStyle framed{HAlign::Left, VAlign::Bottom, true, false, 10};
    const Sheet::BlockStyle plain{HAlign::Left, VAlign::Bottom, false, false, 10};
    s.insertData(SheetRange::parse(QStringLiteral("A1:C3")), QStringLiteral("три ряда"), framed);
    s.insertData(SheetRange::parse(QStringLiteral("D1:F1")), QStringLiteral("рядом"), framed);
    s.insertData(SheetRange::parse(QStringLiteral("A4:F4")), QStringLiteral("заголовок"), plain);
    const ReadSheet r = roundTrip(s);
    // The 3×3 framed block writes its eight outline cells and leaves out B2 inside it, the one-row
    // framed block writes all three of its cells, and the plain block writes only A4.
    const QSet<QString> written{"A1", "B1", "C1", "A2", "C2", "A3",
                                "B3", "C3", "D1", "E1", "F1", "A4"};
    for (int row = 1; row <= 4; ++row)
        for (int col = 1; col <= 6; ++col) {
            const QString cell = SheetRange::cell(row, col).address();
            QVERIFY2(r.cells.contains({row, col}) == written.contains(cell), qPrintable(cell));
            // Framed cells in rows 1 to 3 must carry the thin line; the plain block's A4 must
            // carry none.
            if (written.contains(cell))
                QCOMPARE(r.style(row, col).border,
                         row == 4 ? BorderWeight::None : BorderWeight::Thin);
        }
    QCOMPARE(r.text(1, 1), QStringLiteral("три ряда"));
    QVERIFY(r.hasMerge(QStringLiteral("A1:C3")));
}

void TstSheetLayer::autofitFollowsTheTexts() {
    Sheet s;
    s.setCell(1, 1, QStringLiteral("Широкий заголовок над всем"));  // merged: not counted
    s.merge(SheetRange::parse(QStringLiteral("A1:C1")));
    s.setCell(2, 1, QStringLiteral("12"));
    s.setCell(3, 1, QStringLiteral("Иванов Иван Иванович"));
    s.setCell(2, 2, QStringLiteral("1"));
    // C9 lies outside the autofit range A2:C4, so its long text must not widen column C.
    s.setCell(9, 3, QStringLiteral("вне блока, очень длинный текст"));
    // Widths follow the longest text per column inside the range: the 20-character name in A3
    // makes A at least 20 wide, and "1" in B2 keeps B under 5.
    s.autofit(SheetRange::parse(QStringLiteral("A2:C4")));
    const ReadSheet r = roundTrip(s);
    QVERIFY(r.columnWidths.value(1) > r.columnWidths.value(2));
    QVERIFY(r.columnWidths.value(1) >= 20);
    QVERIFY(r.columnWidths.value(2) < 5);
    QVERIFY(!r.columnWidths.contains(3));  // nothing of column C inside the block
}

void TstSheetLayer::wrappedRowsAsTallAsTheirLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QString>("block");  // the cell, or the merged block it heads
    QTest::addColumn<int>("fontSize");
    // The expected heights come to 15 per line at size 11 and 14 per line at size 10, so 30 is two
    // lines, 45 is three and 60 is four.
    QTest::addColumn<double>("height");  // 0: the spreadsheet's own
    const QString four = QStringLiteral("слово слово слово слово");
    // Column B is 13 wide: "слово слово" (11 characters) fits on one line, but three words (17) do
    // not, so four words take two lines.
    QTest::newRow("two words a line") << four << true << "B1" << 11 << 30.0;
    QTest::newRow("a smaller font, lower lines") << four << true << "B1" << 10 << 28.0;
    // Column A keeps the default 8.43, so "слово слово" no longer fits and each of the four words
    // takes its own line.
    QTest::newRow("a word a line in a narrow column") << four << true << "A1" << 11 << 60.0;
    QTest::newRow("a merged block is as wide as its columns")
        << four << true << "B1:C1" << 11 << 0.0;
    QTest::newRow("line breaks of its own")
        << QStringLiteral("слово\nслово\nслово") << true << "C1" << 11 << 45.0;
    QTest::newRow("a word longer than the cell")
        << QStringLiteral("электроэнергииэлектроэнергии") << true << "B1" << 11 << 45.0;
    QTest::newRow("not wrapped: one line") << four << false << "B1" << 11 << 0.0;
    QTest::newRow("fits") << QStringLiteral("слово") << true << "B1" << 11 << 0.0;
}

// Columns A default (8,43), B and C 13 characters wide.
void TstSheetLayer::wrappedRowsAsTallAsTheirLines() {
    QFETCH(QString, text);
    QFETCH(bool, wrap);
    QFETCH(QString, block);
    QFETCH(int, fontSize);
    QFETCH(double, height);
    Sheet s;
    // Sets columns 2 to 3 to 13 characters, the widths the table's line counts rely on.
    s.setColumnWidth(2, 3, 13);
    const SheetRange range = SheetRange::parse(block);
    s.merge(range);
    s.setCell(range.top, range.left, text);
    s.setFontSize(range, fontSize);
    if (wrap)
        s.setWrap(range);
    s.setCell(2, 2, text);  // below the range: left alone
    s.setWrap(SheetRange::parse(QStringLiteral("B2")));
    // Only row 1 lies in the fitted range; row 2 has wrapped text too, but must stay without a
    // height of its own.
    s.fitWrappedRows(SheetRange::parse(QStringLiteral("A1:C1")));
    QCOMPARE(s.rowHeight(1).value_or(0.0), height);
    QVERIFY(!s.rowHeight(2));
}

void TstSheetLayer::pageBreaksAndWidths() {
    Sheet s;
    // All 100 columns get a width, and the reader must return each one, down to the last.
    s.setColumnWidth(1, 100, 0.5);
    // The text in row 30 puts content below both page breaks.
    s.setCell(30, 1, QStringLiteral("x"));
    s.addPageBreak(12);
    s.addPageBreak(25);
    const ReadSheet r = roundTrip(s);
    QCOMPARE(r.pageBreaks, (QVector<int>{12, 25}));
    QCOMPARE(r.columnWidths.size(), 100);
    QCOMPARE(r.columnWidths.value(100), 0.5);
}

// The writer drops nothing silently: a sheet the spreadsheet cannot hold whole leaves no
// file and says why.
void TstSheetLayer::whatASheetCannotHoldFailsTheFile_data() {
    QTest::addColumn<int>("breaks");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<int>("textLength");
    QTest::newRow("as many breaks as it keeps") << 1023 << 2000 << 10;
    QTest::newRow("one break more") << 1024 << 2000 << 10;
    QTest::newRow("a row beyond the sheet") << 0 << kMaxRow + 1 << 10;
    QTest::newRow("a text longer than a cell takes") << 0 << 10 << 32768;
}

void TstSheetLayer::whatASheetCannotHoldFailsTheFile() {
    QFETCH(int, breaks);
    QFETCH(int, lastRow);
    QFETCH(int, textLength);
    Sheet s;
    // Breaks fall at rows 2, 3 and so on, one per row, so 1023 breaks end at row 1024, still above
    // row 2000, which holds the text.
    for (int b = 1; b <= breaks; ++b)
        s.addPageBreak(b + 1);
    s.setCell(lastRow, 1, QString(textLength, u'x'));
    const QString path = dir_.filePath(QStringLiteral("whole.xlsx"));
    QFile::remove(path);
    QString error;
    // Whether the sheet fits is worked out from the same limits, and the save result, the file and
    // the error text must all agree with it.
    const bool whole = breaks <= kMaxPageBreaks && lastRow <= kMaxRow && textLength <= 32767;
    QCOMPARE(saveXlsx(s, path, &error), whole);
    QCOMPARE(QFile::exists(path), whole);
    QCOMPARE(error.isEmpty(), whole);
    if (whole)
        QCOMPARE(readXlsx(path)->pageBreaks.size(), breaks);
}

// Encodes the same two lines four ways: three with a byte order mark and one in windows-1251
// without one, which must still decode to the same text.
void TstSheetLayer::decodesByByteOrderMark_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QString text = QStringLiteral("Гараж;12А\r\nКирпич");
    QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QByteArray le("\xFF\xFE");
    // Builds UTF-16LE by hand, low byte first; every character of the text is a single QChar, so
    // two bytes each.
    for (QChar c : text)
        le += char(c.unicode() & 0xFF), le += char(c.unicode() >> 8);
    QTest::newRow("utf-16le bom") << le;
    QByteArray be("\xFE\xFF");
    for (QChar c : text)
        be += char(c.unicode() >> 8), be += char(c.unicode() & 0xFF);
    QTest::newRow("utf-16be bom") << be;
    QStringEncoder cp("windows-1251");
    QTest::newRow("windows-1251") << QByteArray(cp.encode(text));
}

void TstSheetLayer::decodesByByteOrderMark() {
    QFETCH(QByteArray, bytes);
    // textLines must split on the CRLF and return two lines with no trailing carriage return.
    QCOMPARE(textLines(decodeText(bytes)),
             (QStringList{QStringLiteral("Гараж;12А"), QStringLiteral("Кирпич")}));
}

// Fields are split at semicolons. A field that opens with a quote runs to its closing quote, and a
// doubled quote inside it stands for one quote. A quote in the middle of an unquoted field stays
// as written, and a quote left open rejects the whole line.
void TstSheetLayer::csvFieldsAsTheSpreadsheetWritesThem_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("read");
    QTest::newRow("plain") << "1;12;3" << QStringList{"1", "12", "3"} << true;
    QTest::newRow("empty fields") << ";;x;" << QStringList{"", "", "x", ""} << true;
    QTest::newRow("quoted separator") << "\"a;b\";c" << QStringList{"a;b", "c"} << true;
    QTest::newRow("doubled quote")
        << "\"ООО \"\"Ромашка\"\"\";1" << QStringList{"ООО \"Ромашка\"", "1"} << true;
    QTest::newRow("quote inside a field") << "12\"А;x" << QStringList{"12\"А", "x"} << true;
    QTest::newRow("quote left open") << "1;\"12;x" << QStringList{} << false;
}

void TstSheetLayer::csvFieldsAsTheSpreadsheetWritesThem() {
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QFETCH(bool, read);
    const std::optional<QStringList> got = csvFields(line);
    QCOMPARE(got.has_value(), read);
    if (read)
        QCOMPARE(*got, fields);
}

// A plain text file named .xlsx must fail with an error message, and a missing .xls must fail even
// when no error pointer is passed.
void TstSheetLayer::unreadableWorkbook() {
    const QString path = dir_.filePath(QStringLiteral("not-a-book.xlsx"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("plain text");
    f.close();
    QString error;
    QVERIFY(!readWorkbookRows(path, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!readWorkbookRows(dir_.filePath(QStringLiteral("missing.xls"))));
}

// The sheet an .xls opens on is read from its compound file; a cut or damaged file gives
// no answer and never takes the reader outside the bytes it has.
void TstSheetLayer::activeSheetOfAnXls() {
    QFile f(QStringLiteral(KORVEL_SOURCE_DIR "/tests/sheets/data/second-sheet-active.xls"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray xls = f.readAll();
    const std::optional<QByteArray> book = xlsBookStream(xls);
    QVERIFY(book);
    QCOMPARE(xlsActiveSheetName(*book), std::optional<QString>(QStringLiteral("Гаражи")));

    QList<QByteArray> damaged;
    // Seven cuts, from an empty file to one byte short, plus 64 bytes of noise at each of nine
    // offsets from four seeds: 43 damaged copies in all.
    for (int cut : {0, 8, 511, 512, 1024, int(xls.size()) / 2, int(xls.size()) - 1})
        damaged << xls.left(cut);
    for (int at : {0x1E, 0x2C, 0x30, 0x3C, 0x44, 0x4C, 512, 1024, 2048})
        for (quint32 seed = 1; seed <= 4; ++seed) {
            QByteArray noisy = xls;
            noisy.replace(at, 64, noiseBytes(64, seed));
            damaged << noisy;
        }
    // The results are not compared; each damaged copy only has to be read through without the
    // reader going past the bytes it was given.
    for (const QByteArray& bytes : damaged) {
        if (const std::optional<QByteArray> stream = xlsBookStream(bytes))
            xlsActiveSheetName(*stream);
    }
    // Three bytes of a book stream and 4096 noise bytes must both give no sheet name.
    QVERIFY(!xlsActiveSheetName(book->left(3)));
    QVERIFY(!xlsActiveSheetName(noiseBytes(4096, 9)));
}

QTEST_GUILESS_MAIN(TstSheetLayer)
#include "tst_sheet_layer.moc"
