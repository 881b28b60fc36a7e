#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include "core/outcome.h"

class Progress;
class UnitOfWork;
struct Session;

// The six columns of a garage list: inventory number, garage number, row, building type,
// responsible owner's name, contact telephone.
struct ImportFields {
    QString inv;
    QString numgar;
    QString numrd;
    QString vidstr;
    QString fio;
    QString telkon;
};

// A line of a ";"-separated file: fields 1 to 5 end at the first five separators (no
// quoting, no trimming); field 6 is the rest of the line with every further ";" taken out.
// Empty when the line holds fewer than five separators.
std::optional<ImportFields> splitImportLine(const QString& line);
// Columns A to F of a workbook row; missing cells are empty.
ImportFields workbookImportFields(const QStringList& cells);

// One data line of a file: its number in the file (the header is line 1) and its fields,
// or none when the line could not be split.
struct ImportLine {
    int number = 0;
    std::optional<ImportFields> fields;
};

enum class ImportSource { Workbook, Text };

// "Ошибка в даных, строка №N. ..." as the workbook and the text import word it.
QString importLineError(ImportSource source, int number);

// How an import ended.
struct ImportReport {
    Outcome outcome;  // "Данные  загружены", or why the import did not run or stopped
    QStringList lineErrors;  // one message per bad line, in file order
    int loaded = 0;          // garages stored
    bool stopped = false;    // the person stopped it between lines
};

// Stores each line as a new garage with its responsible owner (a whole share), the
// building type joining its directory when new. Each line is all or nothing: a bad line
// (not split, or refused by the database, e.g. a value too long for its column) leaves
// nothing behind and is reported; the import goes on. Each line is committed on its own
// (its new building type in a unit of work of its own too), so other workplaces never wait
// on the import for longer than one line, a stop between lines keeps every line before it,
// and a lost connection ends the import keeping the lines already committed. Needs the
// register right to change.
ImportReport importGarageLines(Session& session, ImportSource source,
                               const QList<ImportLine>& lines, Progress& progress);

// The data lines of a workbook (rows 2 to the last row holding a value; a wholly empty row
// is passed over, a row that could not be read is a line without fields), or of a text
// file (lines 2 to the last).
std::optional<QList<ImportLine>> workbookImportLines(const QString& path);
std::optional<QList<ImportLine>> textImportLines(const QString& path, QString* error);

// "Импорт гаражей (XLS)" and "Импорт гаражей (CSV, TXT)" once the file is chosen.
ImportReport importWorkbook(Session& session, const QString& path, Progress& progress);
ImportReport importTextFile(Session& session, const QString& path, Progress& progress);
