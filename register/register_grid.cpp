/*
 * Sets up the register's read-only table and keeps its shown columns filling the viewport exactly.
 * widths_ holds one remembered width per model column, used only as proportions. fitColumns scales
 * the shown columns to the viewport, and onSectionResized turns a border the user dragged back
 * into a proportion. fitting_ marks widths set by fitColumns itself, so the sectionResized signals
 * they raise are not taken for a user's drag.
 */
#include "register/register_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QWheelEvent>
#include "data/row_set_model.h"

void ToneDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const int tone = index.data(RowSetModel::ToneRole).toInt();
    if (tone == 0)
        return;
    // Selected rows too: the tone tells a debt from an overpayment wherever the row is.
    const QColor colour = tone < 0 ? QColor(255, 0, 0) : QColor(0, 128, 0);
    option->palette.setColor(QPalette::Text, colour);
    option->palette.setColor(QPalette::HighlightedText, colour);
}

RegisterGrid::RegisterGrid(QWidget* parent) : QTableView(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setItemDelegate(new ToneDelegate(this));
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(true);
    // Section -1 puts no sort arrow on any column at first.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(16);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(12);  // the narrow row indicator
    setFontPointSize(fontPointSize());
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            &RegisterGrid::onSectionResized);
}

int RegisterGrid::fontPointSize() const {
    return font().pointSize();
}

void RegisterGrid::setFontPointSize(int points) {
    if (points < 1)
        points = 1;  // a font cannot go below one point
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
    // Rows are the font's height plus 6 pixels: a font 15 pixels high gives rows of 21.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
}

void RegisterGrid::keyPressEvent(QKeyEvent* event) {
    // No garage is ever deleted from the keyboard, with or without Ctrl.
    if (event->key() == Qt::Key_Delete) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void RegisterGrid::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        const int delta = event->angleDelta().y();
        // One point per wheel event, whatever the size of delta; accepting the event keeps the
        // grid from scrolling.
        if (delta != 0)
            setFontPointSize(fontPointSize() + (delta > 0 ? 1 : -1));
        event->accept();
        return;
    }
    QTableView::wheelEvent(event);
}

void RegisterGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitColumns();
}

void RegisterGrid::syncWidthCount() {
    const int n = model() ? model()->columnCount() : 0;
    // Columns the model has added since the widths were set start at 80; the list never shrinks,
    // so extra entries are kept.
    while (widths_.size() < n)
        widths_.append(80);
}

void RegisterGrid::setColumnWidths(const QVector<int>& widths) {
    widths_.clear();
    for (int w : widths)
        widths_.append(qMax(1, w));
    fitColumns();
}

void RegisterGrid::setColumnShown(int column, bool shown) {
    setColumnHidden(column, !shown);
    fitColumns();
}

void RegisterGrid::fitColumns() {
    syncWidthCount();
    const int available = viewport()->width();
    double total = 0;
    QVector<int> shown;
    // Bounded by the header's count too, since widths_ may hold more entries than the model has
    // columns.
    for (int c = 0; c < widths_.size() && c < horizontalHeader()->count(); ++c)
        if (!isColumnHidden(c)) {
            shown.append(c);
            total += widths_[c];
        }
    // Nothing is fitted with no shown column, a viewport of zero width or all-zero widths, which
    // also rules out dividing by zero below.
    if (shown.isEmpty() || available <= 0 || total <= 0)
        return;
    fitting_ = true;
    int used = 0;
    for (int i = 0; i < shown.size(); ++i) {
        const int c = shown[i];
        const bool last = i + 1 == shown.size();
        // Each column gets its share of the viewport and the last takes what is left, so rounding
        // leaves no gap: widths 100, 100 and 200 in 801 pixels give 200, 200 and 401.
        const int w = last ? available - used : int(widths_[c] * available / total);
        setColumnWidth(c, qMax(1, w));
        used += w;
    }
    fitting_ = false;
}

void RegisterGrid::onSectionResized(int column, int /*oldSize*/, int newSize) {
    if (fitting_ || column < 0 || column >= widths_.size())
        return;
    // The user dragged a border: give that column the share that makes it newSize wide
    // once the others are fitted around it.
    const int available = viewport()->width();
    double others = 0;
    for (int c = 0; c < widths_.size(); ++c)
        if (c != column && !isColumnHidden(c))
            others += widths_[c];
    if (available - newSize > 0 && others > 0)
        widths_[column] = qMax(1, int(newSize * others / (available - newSize)));
    fitColumns();
}
