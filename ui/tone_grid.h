#pragma once
#include <QList>
#include <QString>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVector>
#include <functional>
#include <optional>

// Draws the text of a cell red for a debt and green for an overpayment (the model's
// RowSetModel::ToneRole), and a greyed row (RowSetModel::GreyRole) on light grey with black
// text while it is not selected.
class ToneDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// A read-only list grid: whole-row extended selection (Ctrl + click, Shift + arrows), the
// keyboard moves through rows and Tab leaves the grid, nothing is deleted from the
// keyboard, tone colours, Ctrl + wheel for the font size, and columns that always fill the
// width in proportion to their widths. No sorting of its own: header clicks are the
// owner's to handle.
//
// Focus and selection are apart: the current row is where the cursor is, the selected rows
// are what the person picked. New rows come with nothing selected; focusRow() moves the
// cursor without selecting.
class ToneGrid : public QTableView {
    Q_OBJECT
  public:
    explicit ToneGrid(QWidget* parent = nullptr);
    ~ToneGrid() override;  // saves the layout when it is remembered

    int fontPointSize() const;
    void setFontPointSize(int points);

    // Widths of every column (shown or not) in the proportions the person gave them.
    QVector<int> columnWidths() const { return widths_; }
    void setColumnWidths(const QVector<int>& widths);
    void setColumnShown(int column, bool shown);
    void fitColumns();

    // Keeps the font size and the column widths in iniFile, section [section]: restores
    // them now (the widths only when saved for as many columns as the model has, so set
    // the model and the default widths first) and saves them when the grid goes.
    void rememberLayout(const QString& iniFile, const QString& section);
    void saveLayout() const;
    // While no widths were remembered, the first rows shown give each column the width of
    // its longest text (header included, at most maxWidth pixels), once, before the columns
    // are fitted to the grid in proportion; the widths then stay the person's to change
    // and are remembered.
    void widenToContentOnce(int maxWidth = 320);

    // Makes a row current without selecting it; false when there is no such row.
    bool focusRow(int row);
    // The same for the row nearest to row (the last one past the end); false when empty.
    bool focusNearestRow(int row);
    int focusedRow() const;           // -1 when no row is current
    QList<int> selectedRows() const;  // row numbers, in grid order

    // A double click on a row and Enter (of either keyboard) on the grid both run open, in
    // the context of receiver (the connection goes with it).
    void onOpen(QObject* receiver, const std::function<void()>& open);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void onSectionResized(int column, int oldSize, int newSize);
    void syncWidthCount();

    QVector<int> widths_;
    bool fitting_ = false;
    bool widthsSettled_ = false;  // remembered, or already widened to the content
    QString iniFile_;
    QString section_;
};

// The KOD of the row under the grid's cursor; empty when no row is focused, the grid shows
// no row set or the key is blank.
std::optional<int> focusedKod(const ToneGrid* grid);
