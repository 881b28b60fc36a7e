/*
 * Builds a list box: a ToneGrid over a RowSetModel made from the card columns, with their widths
 * applied, and beside it a strip of three icon buttons. Button clicks and a double click are
 * passed on as signals. showRows sets showing_ while it swaps the rows, so the cursor moves it
 * causes are not reported as the person's focus changes.
 */
#include "card/card_list_box.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QToolButton>
#include <QVBoxLayout>
#include "data/row_set_model.h"
#include "ui/icon_button.h"
#include "ui/tone_grid.h"

CardListBox::CardListBox(const QString& caption, const std::vector<CardColumn>& columns,
                         QWidget* parent)
    : QGroupBox(caption, parent) {
    // The grid before the model: it saves its layout while its columns are still there.
    grid_ = new ToneGrid(this);
    model_ = new RowSetModel(modelColumns(columns), this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setModel(model_);
    grid_->setAccessibleName(caption);
    QVector<int> widths;
    for (const CardColumn& c : columns)
        widths.append(c.width);
    // One width for each column, in the order of columns.
    grid_->setColumnWidths(widths);

    // A double click and the edit button both emit editRequested, so the owner of the box handles
    // one signal.
    connect(grid_, &QTableView::doubleClicked, this, &CardListBox::editRequested);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // An invalid current index, such as when no row is current, is not reported.
                if (!showing_ && current.isValid())
                    emit rowFocused(current.row());
            });

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(0);
    QToolButton* add = iconButton("btnAdd", "list-add", "Добавить", 16);
    QToolButton* edit = iconButton("btnEdit", "document-edit", "Редактировать", 16);
    QToolButton* remove = iconButton("btnDelete", "edit-delete", "Удалить", 16);
    for (QToolButton* b : {add, edit, remove})
        buttons->addWidget(b);
    buttons->addStretch();
    connect(add, &QToolButton::clicked, this, &CardListBox::addRequested);
    connect(edit, &QToolButton::clicked, this, &CardListBox::editRequested);
    connect(remove, &QToolButton::clicked, this, &CardListBox::deleteRequested);

    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(4, 2, 2, 4);
    l->setSpacing(2);
    // Stretch factor 1 gives the grid all spare width, and the buttons keep their own size.
    l->addWidget(grid_, 1);
    l->addLayout(buttons);
}

void CardListBox::showRows(RowSet rows, int focusRow) {
    // The flag is raised before setRowSet, since resetting the model can itself move the current
    // row.
    showing_ = true;
    model_->setRowSet(std::move(rows));
    grid_->focusRow(focusRow);
    showing_ = false;
}
