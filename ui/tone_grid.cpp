/*
 * A read-only grid of rows. Its delegate greys and colours cells from model roles, and its narrow
 * vertical header draws an arrow at the current row. Its columns always fill the viewport in
 * proportion to the shares held in widths_. Ctrl+wheel changes the font and the row height.
 * rememberLayout loads the font and the shares from an ini section, and the destructor writes them
 * back. Dragged borders are turned back into shares, and widenToContentOnce measures the contents
 * once when no saved widths apply.
 */
#include "ui/tone_grid.h"

#include <QShortcut>

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include "data/config/ini_file.h"
#include "data/row_set_model.h"

namespace {
// Written under these names; rememberLayout looks them up in lower case in the section it read.
const QString kFontSizeKey = QStringLiteral("FontSize");
const QString kWidthsKey = QStringLiteral("Widths");

// The narrow column left of the rows marks the row with the cursor; it shows no row numbers,
// which would not fit it once a list passes nine rows.
class RowIndicator : public QHeaderView {
  public:
    // Keeps the grid so painting can ask it for the current row.
    explicit RowIndicator(QTableView* grid) : QHeaderView(Qt::Vertical, grid), grid_(grid) {}

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        // Every section is drawn as a plain header; only the current row gets the arrow.
        if (grid_->currentIndex().row() != logicalIndex)
            return;
        const QPointF c = QRectF(rect).center();
        // A small right-pointing triangle, 5 by 8 pixels, centred in the section.
        const QPointF arrow[] = {c + QPointF(-2.5, -4), c + QPointF(2.5, 0), c + QPointF(-2.5, 4)};
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::WindowText));
        painter->drawPolygon(arrow, 3);
        painter->restore();
    }

  private:
    QTableView* grid_;
};
}  // namespace

void ToneDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The grey is skipped for selected rows, so the selection highlight still shows.
    if (index.data(RowSetModel::GreyRole).toBool() && !(option->state & QStyle::State_Selected)) {
        option->backgroundBrush = QColor(220, 220, 220);
        option->palette.setColor(QPalette::Text, Qt::black);
    }
    const int tone = index.data(RowSetModel::ToneRole).toInt();
    if (tone == 0)
        return;
    // Selected rows too: the tone tells a debt from an overpayment wherever the row is.
    const QColor colour = tone < 0 ? QColor(255, 0, 0) : QColor(0, 128, 0);
    option->palette.setColor(QPalette::Text, colour);
    option->palette.setColor(QPalette::HighlightedText, colour);
}

ToneGrid::ToneGrid(QWidget* parent) : QTableView(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setTabKeyNavigation(false);
    setItemDelegate(new ToneDelegate(this));
    setWordWrap(false);
    // There is no horizontal scroll bar, because fitColumns always fits the shown columns into the
    // viewport width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->setSectionsClickable(true);
    // No sort mark until the owner sorts: a grid whose titles do not sort shows none.
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(16);
    // Replaces the standard vertical header with the arrow indicator.
    setVerticalHeader(new RowIndicator(this));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(12);  // the narrow row indicator
    // Applies the current font once, so the row height is derived from it from the start.
    setFontPointSize(fontPointSize());
    // Dragged borders reach onSectionResized, which turns them into shares.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &ToneGrid::onSectionResized);
}

ToneGrid::~ToneGrid() {
    // Writes the font and the shares whenever the grid is destroyed, provided rememberLayout named
    // a file.
    saveLayout();
}

int ToneGrid::fontPointSize() const {
    return font().pointSize();
}

void ToneGrid::setFontPointSize(int points) {
    if (points < 1)
        points = 1;  // a font cannot go below one point
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
    // The row height is the font's line height plus 6 pixels, so a 20 px line gives 26 px rows.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
}

void ToneGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Repaints the indicator so the arrow leaves the old row.
    verticalHeader()->viewport()->update();  // the row mark follows the cursor
}

void ToneGrid::keyPressEvent(QKeyEvent* event) {
    // Swallowed, with or without Ctrl, so that no window behind the grid acts on it.
    if (event->key() == Qt::Key_Delete) {
        // Accepted, so the key does not propagate to the parent widgets.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ToneGrid::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        const int delta = event->angleDelta().y();
        // Each wheel event changes the font by one point, however far the wheel turned; a zero
        // vertical delta, as from a horizontal scroll, changes nothing.
        if (delta != 0)
            setFontPointSize(fontPointSize() + (delta > 0 ? 1 : -1));
        event->accept();
        return;
    }
    QTableView::wheelEvent(event);
}

void ToneGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // Refits once the viewport width has changed.
    fitColumns();
}

// Columns new to widths_ get a share of 80; shares beyond the model's columns are kept.
void ToneGrid::syncWidthCount() {
    const int n = model() ? model()->columnCount() : 0;
    while (widths_.size() < n)
        widths_.append(80);
}

void ToneGrid::setColumnWidths(const QVector<int>& widths) {
    widths_.clear();
    for (int w : widths)
        widths_.append(qMax(1, w));
    fitColumns();
}

void ToneGrid::setColumnShown(int column, bool shown) {
    setColumnHidden(column, !shown);
    fitColumns();
}

void ToneGrid::fitColumns() {
    syncWidthCount();
    const int available = viewport()->width();
    double total = 0;
    QVector<int> shown;
    // Only columns that have a share and a header section count; hidden ones get no room.
    for (int c = 0; c < widths_.size() && c < horizontalHeader()->count(); ++c)
        if (!isColumnHidden(c)) {
            shown.append(c);
            total += widths_[c];
        }
    if (shown.isEmpty() || available <= 0 || total <= 0)
        return;
    // The flag keeps onSectionResized from treating these widths as drags.
    fitting_ = true;
    int used = 0;
    for (int i = 0; i < shown.size(); ++i) {
        const int c = shown[i];
        const bool last = i + 1 == shown.size();
        // Each column gets its share of the width, rounded down, and the last takes the rest so
        // the sum matches exactly; shares 80, 80 and 80 over 250 px give 83, 83 and 84.
        const int w = last ? available - used : int(widths_[c] * available / total);
        setColumnWidth(c, qMax(1, w));
        used += w;
    }
    fitting_ = false;
}

void ToneGrid::onSectionResized(int column, int /*oldSize*/, int newSize) {
    // Ignores resizes made by fitColumns itself and columns without a share.
    if (fitting_ || column < 0 || column >= widths_.size())
        return;
    // The person dragged a border: give that column the share that makes it newSize wide
    // once the others are fitted around it.
    const int available = viewport()->width();
    double others = 0;
    for (int c = 0; c < widths_.size(); ++c)
        if (c != column && !isColumnHidden(c))
            others += widths_[c];
    if (available - newSize > 0 && others > 0)
        widths_[column] = qMax(1, int(newSize * others / (available - newSize)));
    // The refit spreads the width again, and also restores the column when its share was kept.
    fitColumns();
}

void ToneGrid::rememberLayout(const QString& iniFile, const QString& section) {
    iniFile_ = iniFile;
    section_ = section;
    const QHash<QString, QString> ini = readIniSection(iniFile_, section_);
    // A missing or unreadable size reads as 0 and keeps the current font.
    const int points = ini.value(kFontSizeKey.toLower()).toInt();
    if (points > 0)
        setFontPointSize(points);
    const QStringList saved = ini.value(kWidthsKey.toLower()).split(u',', Qt::SkipEmptyParts);
    // Saved widths apply only when their count matches the model's columns, so the model must be
    // set before this call; once they apply, widenToContentOnce does nothing.
    if (model() && saved.size() == model()->columnCount()) {
        QVector<int> widths;
        for (const QString& w : saved)
            widths.append(w.trimmed().toInt());
        setColumnWidths(widths);
        widthsSettled_ = true;
    }
}

void ToneGrid::widenToContentOnce(int maxWidth) {
    // Runs at most once per grid, and only when rows exist; widths loaded by rememberLayout also
    // count as settled.
    if (widthsSettled_ || !model() || model()->rowCount() == 0)
        return;
    widthsSettled_ = true;
    syncWidthCount();
    // A sample of rows is enough to see how long the texts run; a cell's margins and the
    // header's sort mark come on top.
    constexpr int kSampleRows = 500;
    constexpr int kPadding = 18;
    const QFontMetrics cells(font());
    const QFontMetrics header(horizontalHeader()->font());
    // Measures at most the first 500 rows.
    const int rows = qMin(model()->rowCount(), kSampleRows);
    for (int c = 0; c < widths_.size() && c < model()->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        int needed = header.horizontalAdvance(
            model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        for (int r = 0; r < rows; ++r)
            needed = qMax(needed, cells.horizontalAdvance(
                                      model()->index(r, c).data(Qt::DisplayRole).toString()));
        // Short texts give up room too: the columns fill the grid in proportion.
        widths_[c] = qMin(needed + kPadding, qMax(widths_[c], maxWidth));
    }
    fitColumns();
}

// Only the grid's own two keys change; the file also holds the database settings.
void ToneGrid::saveLayout() const {
    // Nothing is written unless rememberLayout named a file.
    if (iniFile_.isEmpty())
        return;
    QStringList widths;
    // Shares are saved rather than pixel widths, so the proportions hold in a window of another
    // size.
    for (int w : widths_)
        widths << QString::number(w);
    writeIniValues(
        iniFile_, section_,
        {{kFontSizeKey, QString::number(fontPointSize())}, {kWidthsKey, widths.join(u',')}});
}

bool ToneGrid::focusRow(int row) {
    if (!model() || row < 0 || row >= model()->rowCount())
        return false;
    int column = 0;
    // Takes the first shown column, or the last column when all of them are hidden.
    while (column + 1 < model()->columnCount() && isColumnHidden(column))
        ++column;
    const QModelIndex ix = model()->index(row, column);
    // NoUpdate moves the cursor without changing the selection.
    selectionModel()->setCurrentIndex(ix, QItemSelectionModel::NoUpdate);
    scrollTo(ix);
    return true;
}

bool ToneGrid::focusNearestRow(int row) {
    const int count = model() ? model()->rowCount() : 0;
    // An out-of-range row is clamped to the first or last row, so row 12 of 10 rows becomes 9; an
    // empty or missing model gives false.
    return count > 0 && focusRow(std::clamp(row, 0, count - 1));
}

int ToneGrid::focusedRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

QList<int> ToneGrid::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& ix : selectionModel()->selectedRows())
        rows.append(ix.row());
    // Sorted so callers get the rows in ascending grid order, whatever order they were selected
    // in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::optional<int> focusedKod(const ToneGrid* grid) {
    const auto* model = qobject_cast<const RowSetModel*>(grid->model());
    const int row = grid->focusedRow();
    // The row is also checked against the row set, so a current index past the rows it holds gives
    // no key.
    if (!model || row < 0 || row >= model->rowSet().rowCount())
        return std::nullopt;
    const QVariant kod = model->rowSet().value(row, QStringLiteral("KOD"));
    // A null KOD gives no key.
    return kod.isNull() ? std::nullopt : std::optional<int>(kod.toInt());
}

void ToneGrid::onOpen(QObject* receiver, const std::function<void()>& open) {
    // The receiver is the context, so both connections end when it is destroyed.
    connect(this, &QAbstractItemView::doubleClicked, receiver, [open] { open(); });
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), this);
        // A widget shortcut fires only while the grid has the focus, so elsewhere Enter still
        // reaches the window's other controls.
        enter->setContext(Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, receiver, [open] { open(); });
    }
}
