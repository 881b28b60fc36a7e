#pragma once
#include <QDate>
#include <QVariantMap>
#include "core/outcome.h"

class RowSet;
class Sheet;
struct Session;

// The register as a sheet: title with today's date, the nine fixed columns, then the debt
// column of each service whose flag in the settings row equals 1, every value as text.
// The rows go in the order they were fetched, whatever order the grid shows.
Sheet registerSheet(const RowSet& registerRows, const QVariantMap& settRow, const QDate& today);

// "Экспорт таблицы": the cash right to view, then the sheet of the register's rows saved
// under Export/ and opened.
Outcome exportRegister(Session& session, const RowSet& registerRows);
