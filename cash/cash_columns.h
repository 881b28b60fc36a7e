#pragma once
#include <QVector>
#include "data/row_set_model.h"

// The cash journal grid's columns, in order: field, title, alignment.
QVector<RowSetModel::Column> cashJournalColumns();
// Their default widths in pixels, before they are stretched to the grid's width.
QVector<int> cashJournalWidths();

// The meter report's columns and their default widths.
QVector<RowSetModel::Column> meterReportColumns();
QVector<int> meterReportWidths();
