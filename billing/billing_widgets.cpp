/*
 * Builds a named and captioned ToneGrid whose model and column widths come from a CardColumn list.
 * gridModel static_casts the model back, so it holds only for grids that columnGrid made.
 */
#include "billing/billing_widgets.h"

#include "data/row_set_model.h"
#include "ui/tone_grid.h"

ToneGrid* columnGrid(const char* objectName, const QString& caption,
                     const std::vector<CardColumn>& columns, QObject* owner) {
    auto* grid = new ToneGrid;
    grid->setObjectName(QLatin1String(objectName));
    grid->setModel(new RowSetModel(modelColumns(columns), owner));
    grid->setAccessibleName(caption);
    QVector<int> widths;
    for (const CardColumn& c : columns)
        widths.append(c.width);
    grid->setColumnWidths(widths);
    return grid;
}

RowSetModel* gridModel(const ToneGrid* grid) {
    return static_cast<RowSetModel*>(grid->model());
}
