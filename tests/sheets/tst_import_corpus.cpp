#include <QtTest>
#include "data/progress.h"
#include "sheets/garage_import.h"
#include "sheets/sheet.h"
#include "sheets/sheets_texts.h"
#include "sheets/text_file.h"
#include "sheets/xlsx_writer.h"
#include "tests/sheets/import_files.h"
#include "tests/support/hang_guard.h"
#include "tests/support/noise.h"
#include "tests/support/test_session.h"

// Broken files brought for the garage import, each made by the test: the import ends
// quickly with its message and stores nothing, or, where the file is partly readable,
// stores whole garages only.
class TstImportCorpus : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase() { s_.reset(); }
    void textFiles_data();
    void textFiles();
    void workbooks_data();
    void workbooks();
    void formulasAreStoredAsText();
    void textBeyondAnyListIsNotRead();

  private:
    // Runs the import on the file, checks its message, the lines stored and refused, and
    // that the register grew by exactly the garages stored, each with its owner.
    void importAndCheck(ImportSource source, const QString& path, const QString& message,
                        int loaded, int refused);
    QString file(const QString& name) { return dir_.filePath(name); }
    int count(const char* sql) { return s_->dm().scalar(QString::fromUtf8(sql)).toInt(); }

    std::unique_ptr<TestSession> s_;
    QTemporaryDir dir_;
};

namespace {

// What a broken file may take at most; a reader stuck in a loop fails the case.
constexpr int kHangSeconds = 60;

const QString kDone = QString::fromUtf8(kImportDone);
const QString kFailed = QString::fromUtf8(kImportFailed);

// The uncompressed size an entry of a zip claims, set in its local and central headers:
// the archive then lies about what its entry inflates to.
QByteArray withClaimedSize(QByteArray zip, const QByteArray& name, quint32 size) {
    auto patch = [&](const QByteArray& signature, int nameAt, int sizeAt) {
        for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 1)) {
            if (zip.mid(at + nameAt, name.size()) != name)
                continue;
            for (int i = 0; i < 4; ++i)
                zip[at + sizeAt + i] = char((size >> (8 * i)) & 0xFF);
        }
    };
    patch(QByteArray("PK\x03\x04", 4), 30, 22);
    patch(QByteArray("PK\x01\x02", 4), 46, 24);
    return zip;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

// XML whose one entity expands to 10^9 "lol"s when a reader expands it all.
QByteArray billionLaughs(const QByteArray& body) {
    QByteArray dtd = "<!DOCTYPE lolz [<!ENTITY lol0 \"lol\">";
    for (int i = 1; i <= 9; ++i) {
        dtd += "<!ENTITY lol" + QByteArray::number(i) + " \"";
        for (int k = 0; k < 10; ++k)
            dtd += "&lol" + QByteArray::number(i - 1) + ";";
        dtd += "\">";
    }
    return "<?xml version=\"1.0\"?>" + dtd + "]>" + body;
}

}  // namespace

void TstImportCorpus::initTestCase() {
    s_ = std::make_unique<TestSession>();
    s_->prv().ZG = 1;
}

void TstImportCorpus::importAndCheck(ImportSource source, const QString& path,
                                     const QString& message, int loaded, int refused) {
    const int garages = count("select count(*) from GAR");
    const int owners = count("select count(*) from VLAD");
    NoProgress progress;
    ImportReport r;
    {
        HangGuard guard(kHangSeconds, QByteArray(QTest::currentTestFunction()) + ' ' +
                                          QByteArray(QTest::currentDataTag()));
        r = source == ImportSource::Text ? importTextFile(s_->session, path, progress)
                                         : importWorkbook(s_->session, path, progress);
    }
    QCOMPARE(r.outcome.message, message);
    QCOMPARE(r.loaded, loaded);
    QCOMPARE(r.lineErrors.size(), refused);
    QCOMPARE(count("select count(*) from GAR"), garages + loaded);
    QCOMPARE(count("select count(*) from VLAD"), owners + loaded);
    QCOMPARE(count("select count(*) from GAR g where not exists "
                   "(select 1 from VLAD v where v.KOD_GAR=g.KOD and v.OTV=1)"),
             0);
}

void TstImportCorpus::textFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("refused");
    QTest::addColumn<QString>("owner");  // of the first garage stored, when given
    const QStringList good{kGarageHeader, "И-1;12А;3;Кирпич;Ёлкин Пётр;8-900",
                           "И-2;13;3;Блок;Иванов Иван;8-901"};
    const QString notText = QString::fromUtf8(kImportNotText);

    // Cut inside the last character, and before the last line's fifth separator.
    const QStringList cut{kGarageHeader, "И-1;12А;3;Кирпич;Ёлкин Пётр;8-900",
                          "И-2;13;3;Блок;Иванов Иван;доб. Ж"};
    for (const QByteArray encoding : {"windows-1251", "utf-8-bom", "utf-8", "utf-16le-bom"}) {
        const QByteArray whole = encodedLines(cut, encoding);
        const int unit = encoding.startsWith("utf-16") ? 2 : 1;
        const int lineEnd = 2 * unit;
        QTest::addRow("%s cut inside the last character", encoding.constData())
            << whole.left(whole.size() - lineEnd - 1) << kDone << 2 << 0 << "Ёлкин Пётр";
        const QByteArray before =
            encodedLines(cut.mid(0, 2) + QStringList{"И-2;13;3;Блок;Иванов Иван"}, encoding);
        QTest::addRow("%s cut before the last separator", encoding.constData())
            << before.left(before.size() - lineEnd) << kDone << 1 << 1 << "Ёлкин Пётр";
    }
    // UTF-16 without its mark has a NUL in every Latin character: no text the import reads.
    QTest::newRow("utf-16 without its mark")
        << encodedLines(good, "utf-16le") << notText << 0 << 0 << QString();
    QTest::newRow("binary noise") << noiseBytes(64 * 1024, 1) << notText << 0 << 0 << QString();
    QTest::newRow("noise after a good line")
        << encodedLines(good, "windows-1251") + noiseBytes(4096, 2) << notText << 0 << 0
        << QString();
    QTest::newRow("a million line ends and more")
        << QByteArray(kMaxImportLines + 1, '\n') << QString::fromUtf8(kImportFileTooLarge) << 0 << 0
        << QString();
    QTest::newRow("empty file") << QByteArray() << kDone << 0 << 0 << QString();
    // A name of some megabytes: that line is refused by its column, the next one stored.
    QTest::newRow("cell of megabytes")
        << encodedLines({kGarageHeader, "1;1;1;Кирпич;" + QString(3 * 1024 * 1024, u'Ж') + ";",
                         "2;2;1;Кирпич;Петров;"},
                        "utf-8")
        << kDone << 1 << 1 << "Петров";
    QTest::newRow("only separators and blanks")
        << encodedLines({kGarageHeader, ";;;;;", ";;;;", "     "}, "utf-8") << kDone << 1 << 2
        << QString();
}

void TstImportCorpus::textFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(int, loaded);
    QFETCH(int, refused);
    QFETCH(QString, owner);
    const QString path = file(QStringLiteral("list.txt"));
    writeBytes(path, bytes);
    const int lastKey = count("select coalesce(max(KOD), 0) from GAR");
    importAndCheck(ImportSource::Text, path, message, loaded, refused);
    if (!owner.isEmpty())
        QCOMPARE(s_->dm()
                     .scalar("select v.FIO from VLAD v where v.KOD_GAR="
                             "(select min(KOD) from GAR where KOD>:K)",
                             {{"K", lastKey}})
                     .toString(),
                 owner);
}

void TstImportCorpus::workbooks_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("refused");
    auto add = [](const char* tag, const QString& path, const QString& message, int loaded,
                  int refused) { QTest::newRow(tag) << path << message << loaded << refused; };
    const QByteArray header = inlineRow(1, kGarageHeader.split(u';'));
    const QByteArray two = header + inlineRow(2, {"1", "1", "1", "Кирпич", "Иванов"}) +
                           inlineRow(3, {"2", "2", "1", "Блок", "Петров"});
    auto xlsx = [&](const char* name, const QByteArray& sheetXml, const QByteArray& shared = {}) {
        const QString path = file(QString::fromUtf8(name) + QStringLiteral(".xlsx"));
        writeZip(path, workbookEntries(sheetXml, shared));
        return path;
    };
    auto bytesFile = [&](const char* name, const QByteArray& bytes) {
        const QString path = file(QString::fromUtf8(name));
        writeBytes(path, bytes);
        return path;
    };

    // What the office's own spreadsheet would have saved, to be damaged below.
    Sheet sheet;
    const QStringList cells = (kGarageHeader + ";1;1;1;Кирпич;Иванов;8-900").split(u';');
    for (int i = 0; i < cells.size(); ++i)
        sheet.setCell(1 + i / 6, 1 + i % 6, cells[i]);
    const QString ownPath = file(QStringLiteral("own.xlsx"));
    QVERIFY(saveXlsx(sheet, ownPath));
    const QByteArray own = readAll(ownPath);

    add("xlsx that is text", bytesFile("text.xlsx", encodedLines({kGarageHeader}, "utf-8")),
        kFailed, 0, 0);
    add("xlsx that is noise", bytesFile("noise.xlsx", noiseBytes(20000, 3)), kFailed, 0, 0);
    add("zip cut in half", bytesFile("half.xlsx", own.left(own.size() / 2)), kFailed, 0, 0);
    add("zip cut before its directory ends", bytesFile("cut.xlsx", own.left(own.size() - 10)),
        kFailed, 0, 0);
    writeZip(file("nobook.xlsx"), {{"docProps/app.xml", "<Properties/>"}});
    add("zip without a workbook", file("nobook.xlsx"), kFailed, 0, 0);
    {
        ZipEntries noSheets = workbookEntries(worksheetXml(two));
        noSheets[0].second =
            "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<sheets/></workbook>";
        writeZip(file("nosheets.xlsx"), noSheets);
        add("workbook without sheets", file("nosheets.xlsx"), kFailed, 0, 0);
    }
    add("empty sheet", xlsx("empty", worksheetXml({})), kDone, 0, 0);
    add("header only", xlsx("header", worksheetXml(header)), kDone, 0, 0);
    // A merged cell holds its value in its first cell; the others read as empty.
    add("merged cells",
        xlsx("merged", worksheetXml(header + inlineRow(2, {"1", "1", "1", "Кирпич", "Иванов"}) +
                                        inlineRow(3, {"", "2", "1", "", "Петров"}),
                                    "<mergeCells count=\"2\"><mergeCell ref=\"A2:A3\"/>"
                                    "<mergeCell ref=\"D2:D3\"/></mergeCells>")),
        kDone, 2, 0);
    add("shared string beyond the list",
        xlsx("shared", worksheetXml(header + "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>7</v></c></row>"),
             "<sst><si><t>один</t></si></sst>"),
        kFailed, 0, 0);
    add("shared strings cut short",
        xlsx("sharedcut",
             worksheetXml(header + "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c></row>"),
             "<sst><si><t>один</t></si><si><t>два"),
        kFailed, 0, 0);
    add("sheet cut short", xlsx("sheetcut", worksheetXml(two).left(300)), kFailed, 0, 0);
    add("billion laughs in the sheet",
        xlsx("laughs", billionLaughs(worksheetXml(
                           header + "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>&lol9;</t>"
                                    "</is></c></row>"))),
        kFailed, 0, 0);
    add("billion laughs in the shared strings",
        xlsx("laughs2",
             worksheetXml(header + "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c></row>"),
             billionLaughs("<sst><si><t>&lol9;</t></si></sst>")),
        kFailed, 0, 0);
    {
        // Elements nested a hundred thousand deep inside a cell, then a good row.
        const QByteArray deep = "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is>" +
                                QByteArray("<r>").repeated(100000) + "<t>x</t>" +
                                QByteArray("</r>").repeated(100000) + "</is></c></row>";
        add("deep nesting", xlsx("deep", worksheetXml(header + deep)), kDone, 1, 0);
    }
    add("cell beyond the last row",
        xlsx("farrow", worksheetXml(header + "<row r=\"2000000000\"><c r=\"A2000000000\" "
                                             "t=\"inlineStr\"><is><t>x</t></is></c></row>")),
        kFailed, 0, 0);
    add("column range from below the first",
        xlsx("cols", worksheetXml(two,
                                  "<cols><col min=\"-2000000000\" max=\"3\" width=\"9\"/>"
                                  "</cols>")),
        kDone, 2, 0);
    {
        // More cells than any list: rows as wide as a sheet goes, refused while read.
        const QByteArray rows =
            header + ("<row>" + QByteArray("<c><v>1</v></c>").repeated(kMaxColumn) + "</row>")
                         .repeated(1000000 / kMaxColumn + 1);
        add("more cells than a sheet may hold", xlsx("many", worksheetXml(rows)), kFailed, 0, 0);
    }
    {
        // The sheet claims a kilobyte and inflates past eighty megabytes.
        const QString path = xlsx("bomb", worksheetXml(two + QByteArray(80 * 1024 * 1024, ' ')));
        writeBytes(path, withClaimedSize(readAll(path), "xl/worksheets/sheet1.xml", 1024));
        add("entry inflating past what it claims", path, kFailed, 0, 0);
        // And an entry that owns up to gigabytes is refused before a byte is read.
        const QString big = xlsx("big", worksheetXml(two));
        writeBytes(big, withClaimedSize(readAll(big), "xl/worksheets/sheet1.xml", 0xF0000000u));
        add("entry claiming gigabytes", big, kFailed, 0, 0);
    }

    const QByteArray xls =
        readAll(QStringLiteral(KORVEL_SOURCE_DIR "/tests/sheets/data/garages.xls"));
    add("xls that is noise", bytesFile("noise.xls", noiseBytes(6144, 4)), kFailed, 0, 0);
    add("xls cut at its second sector", bytesFile("cut1.xls", xls.left(1024)), kFailed, 0, 0);
    add("xls cut in half", bytesFile("cut2.xls", xls.left(xls.size() / 2)), kFailed, 0, 0);
    {
        QByteArray scrambled = xls;
        scrambled.replace(2048, 2048, noiseBytes(2048, 5));
        add("xls with its sheet scrambled", bytesFile("scrambled.xls", scrambled), kFailed, 0, 0);
    }

    // A text file through the spreadsheet: a quote left open makes its own line bad, and
    // every line after it is read as it stands.
    QStringList quoted{kGarageHeader, "1;\"2;1;Кирпич;Иванов;"};
    for (int i = 0; i < 50; ++i)
        quoted << QStringLiteral("%1;%1;1;Кирпич;Владелец %1;").arg(i);
    add("csv with a quote left open", bytesFile("quote.csv", encodedLines(quoted, "utf-8")), kDone,
        50, 1);
    add("csv that is noise", bytesFile("noise.csv", noiseBytes(4096, 6)), kFailed, 0, 0);
}

void TstImportCorpus::workbooks() {
    QFETCH(QString, path);
    QFETCH(QString, message);
    QFETCH(int, loaded);
    QFETCH(int, refused);
    importAndCheck(ImportSource::Workbook, path, message, loaded, refused);
}

// A formula is stored as the text it was given, never worked out or passed on: a text file
// keeps "=..." as written, a workbook gives the value its spreadsheet saved.
void TstImportCorpus::formulasAreStoredAsText() {
    const QString dde = QStringLiteral("=cmd|' /C calc'!A0");
    const QString text = file(QStringLiteral("formulas.csv"));
    writeBytes(text,
               encodedLines({kGarageHeader, "=1+1;F1;1;Кирпич;" + dde + ";@SUM(1)"}, "utf-8"));
    const QString book = file(QStringLiteral("formulas.xlsx"));
    writeZip(book, workbookEntries(worksheetXml(
                       inlineRow(1, kGarageHeader.split(u';')) +
                       "<row r=\"2\"><c r=\"A2\"><f>1+1</f><v>2</v></c><c r=\"B2\" t=\"inlineStr\">"
                       "<is><t>F2</t></is></c><c r=\"E2\" t=\"str\"><f>" +
                       dde.mid(1).toHtmlEscaped().toUtf8() +
                       "</f><v>#N/A</v></c><c r=\"F2\"><f>1/0</f></c></row>")));
    NoProgress progress;
    QCOMPARE(importTextFile(s_->session, text, progress).loaded, 1);
    QCOMPARE(importWorkbook(s_->session, book, progress).loaded, 1);
    const RowSet g = s_->dm().select(
        "select g.INV, v.FIO, v.TELKON from GAR g join VLAD v on v.KOD_GAR=g.KOD "
        "where g.NUMGAR in ('F1', 'F2') order by g.NUMGAR");
    QCOMPARE(g.rowCount(), 2);
    QCOMPARE(g.value(0, "INV").toString(), QStringLiteral("=1+1"));
    QCOMPARE(g.value(0, "FIO").toString(), dde);
    QCOMPARE(g.value(0, "TELKON").toString(), QStringLiteral("@SUM(1)"));
    QCOMPARE(g.value(1, "INV").toString(), QStringLiteral("2"));
    QCOMPARE(g.value(1, "FIO").toString(), QStringLiteral("#N/A"));
    QVERIFY(g.value(1, "TELKON").toString().isEmpty());
}

// A text file larger than any list is refused by its size, before it is read: by the
// text import with its own message, by the workbook import as a workbook it cannot open.
void TstImportCorpus::textBeyondAnyListIsNotRead() {
    const QString path = file(QStringLiteral("huge.csv"));
    writeBytes(path, encodedLines({kGarageHeader, "1;1;1;Кирпич;Иванов;"}, "utf-8"));
    QFile f(path);
    QVERIFY(f.resize(kMaxImportTextBytes + 1));
    importAndCheck(ImportSource::Text, path, QString::fromUtf8(kImportFileTooLarge), 0, 0);
    importAndCheck(ImportSource::Workbook, path, kFailed, 0, 0);
}

QTEST_GUILESS_MAIN(TstImportCorpus)
#include "tst_import_corpus.moc"
