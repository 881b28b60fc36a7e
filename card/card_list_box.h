#pragma once
#include <QGroupBox>
#include <vector>
#include "card/card_columns.h"

class RowSet;
class RowSetModel;
class ToneGrid;

// One of the card's lists: a captioned grid over its columns and, beside it, the buttons
// "Добавить", "Редактировать" and "Удалить"; a double click edits. The box only shows the
// rows it is given and reports what the person asked for.
class CardListBox : public QGroupBox {
    Q_OBJECT
  public:
    CardListBox(const QString& caption, const std::vector<CardColumn>& columns,
                QWidget* parent = nullptr);

    // New rows with the cursor on focusRow (-1: none); reports no focus change.
    void showRows(RowSet rows, int focusRow);

    ToneGrid* grid() const { return grid_; }
    RowSetModel* model() const { return model_; }

  signals:
    void addRequested();
    void editRequested();
    void deleteRequested();
    // The person moved the cursor to another row.
    void rowFocused(int row);

  private:
    ToneGrid* grid_ = nullptr;
    RowSetModel* model_ = nullptr;
    bool showing_ = false;
};
