#pragma once
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVector>

// Draws the text of a cell red for a debt and green for an overpayment (the model's
// RowSetModel::ToneRole); the background is never changed.
class ToneDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// The register's grid: read-only, whole-row extended selection, no deletion from the
// keyboard, Ctrl + wheel for the font size, and columns that always fill its width in
// proportion to their remembered widths.
class RegisterGrid : public QTableView {
  public:
    explicit RegisterGrid(QWidget* parent = nullptr);

    int fontPointSize() const;
    void setFontPointSize(int points);

    // Widths of every column (shown or not) in the proportions the user gave them.
    QVector<int> columnWidths() const { return widths_; }
    void setColumnWidths(const QVector<int>& widths);
    void setColumnShown(int column, bool shown);
    void fitColumns();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void onSectionResized(int column, int oldSize, int newSize);
    void syncWidthCount();

    QVector<int> widths_;
    bool fitting_ = false;
};
