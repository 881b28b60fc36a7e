#pragma once
// What the import tests share: the header line of a garage list, text files in the
// encodings offices save them in, and workbooks put together part by part.
#include <zip.h>
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringEncoder>
#include <QStringList>

inline const QString kGarageHeader =
    QStringLiteral("Инв. №;Гараж №;Ряд;Вид строения;Отв. владелец;Конт. тел.");

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Lines ended by CR LF in an encoding: "utf-8-bom", "utf-16le-bom", or any name
// QStringEncoder knows ("windows-1251", "utf-8", "utf-16le" without a mark).
inline QByteArray encodedLines(const QStringList& lines, const QByteArray& encoding) {
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    if (encoding == "utf-8-bom")
        return "\xEF\xBB\xBF" + text.toUtf8();
    if (encoding == "utf-16le-bom") {
        QStringEncoder e(QStringEncoder::Utf16LE);
        return "\xFF\xFE" + QByteArray(e.encode(text));
    }
    QStringEncoder e(encoding.constData());
    if (!e.isValid())
        qFatal("no encoder for %s", encoding.constData());
    return e.encode(text);
}

// A zip archive of the given entries (name, bytes), deflated as spreadsheets do.
using ZipEntries = QList<QPair<QString, QByteArray>>;
inline void writeZip(const QString& path, const ZipEntries& entries) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        qFatal("cannot create %s", qPrintable(path));
    for (const auto& [name, bytes] : entries) {
        // The archive reads the buffer when it is closed: entries outlive this loop.
        zip_source_t* src = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index =
            src ? zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
        // The fastest level: the tests' large entries are runs of one pattern.
        if (index < 0 || zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) < 0)
            qFatal("cannot add %s", qPrintable(name));
    }
    if (zip_close(z) != 0)
        qFatal("cannot write %s", qPrintable(path));
}

// The parts of a one-sheet workbook around the sheet's XML (and shared strings, if any).
inline ZipEntries workbookEntries(const QByteArray& sheetXml, const QByteArray& sharedXml = {}) {
    ZipEntries e{
        {"xl/workbook.xml",
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheets><sheet name=\"Лист1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
         "2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheetXml}};
    if (!sharedXml.isEmpty())
        e.append({"xl/sharedStrings.xml", sharedXml});
    return e;
}

// A worksheet of the given <row> elements, and what follows the rows (merges, columns).
inline QByteArray worksheetXml(const QByteArray& rows, const QByteArray& after = {}) {
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<sheetData>" +
           rows + "</sheetData>" + after + "</worksheet>";
}

// Row r with texts in columns A, B, ... as inline strings (an empty text: no cell).
inline QByteArray inlineRow(int r, const QStringList& texts) {
    QByteArray out = "<row r=\"" + QByteArray::number(r) + "\">";
    for (int c = 0; c < texts.size(); ++c) {
        if (texts[c].isEmpty())
            continue;
        out += "<c r=\"" + QByteArray(1, char('A' + c)) + QByteArray::number(r) +
               "\" t=\"inlineStr\"><is><t>" + texts[c].toHtmlEscaped().toUtf8() + "</t></is></c>";
    }
    return out + "</row>";
}
