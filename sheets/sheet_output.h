#pragma once
#include <QList>
#include <QString>
#include "core/outcome.h"
#include "sheets/xlsx_writer.h"

class Sheet;
struct Session;

// The file a written sheet is saved to: "<program folder>/Export/<base> <date time>.xlsx",
// with characters a file system refuses taken out of base.
QString sheetFileName(const Session& session, const QString& base);

// Saves a finished sheet under Export/ and opens it with the desktop's application for
// workbooks. The saved file (a line of the main window) when it opened; when nothing could
// open it, the message says where the file was saved; "Ошибка создания отчёта!" when it
// could not be saved.
Outcome saveAndOpenSheet(Session& session, const Sheet& sheet, const QString& base);
// The same for a workbook of several sheets.
Outcome saveAndOpenSheets(Session& session, const QList<WorkbookSheet>& sheets,
                          const QString& base);
// The same into the file given (a name from sheetFileName that other files share).
Outcome saveAndOpenWorkbook(Session& session, const QList<WorkbookSheet>& sheets,
                            const QString& path);
