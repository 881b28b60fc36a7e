#pragma once
#include <vector>
#include "card/card_columns.h"

class QObject;
class RowSetModel;
class ToneGrid;

// A read-only grid over a new model of those columns (owned by owner), named by caption.
ToneGrid* columnGrid(const char* objectName, const QString& caption,
                     const std::vector<CardColumn>& columns, QObject* owner);
RowSetModel* gridModel(const ToneGrid* grid);
