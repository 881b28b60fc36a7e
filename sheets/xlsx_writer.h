#pragma once
#include <QString>

class Sheet;

// Writes a sheet as the only worksheet of a new .xlsx workbook. False, with the reason in
// error when given, when the file could not be written.
bool saveXlsx(const Sheet& sheet, const QString& path, QString* error = nullptr);
