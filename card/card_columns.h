#pragma once
#include <QDate>
#include <QVector>
#include <Qt>
#include <vector>
#include "data/row_set_model.h"

class RowSet;

// A column of the owners, passes or cars list and what stands behind it.
struct CardColumn {
    const char* field;    // column of the list's rows (calculated ones from card_texts.h)
    const char* caption;  // header text
    Qt::Alignment alignment;
    int width;              // pixels
    const char* sortField;  // what a title click orders by: the stored value behind a text
    QString (*format)(const QVariant&) = nullptr;  // how the cell reads; none: as its type
};

const std::vector<CardColumn>& ownerColumns();  // "Владельцы"
const std::vector<CardColumn>& passColumns();   // "Пропуска"
const std::vector<CardColumn>& carColumns();    // "Автомобили в пропуске"

// The same columns for a RowSetModel.
QVector<RowSetModel::Column> modelColumns(const std::vector<CardColumn>& columns);

// How the lists paint their rows. A former owner (alienation date set) is greyed across
// the whole row. An expired pass (its last day before today) takes the tone of a debt,
// red text: the value RowSetModel::ToneRole carries, 0 for every other pass.
bool ownerGreyed(const RowSet& owners, int row);
int passTone(const RowSet& passes, int row, const QDate& today);
