/*
 * A dialog for typing one meter's new readings for many garages at once. It loads one row per
 * garage for the chosen resource and shows them in a grid where only the new-reading column can be
 * edited. Each edit goes through followRow, which copies the text into rows_ and recolours the
 * row, while filling_ stops the code's own writes to the grid from coming back as edits. loadRows
 * and importFromFile first pull the typed text back with readTyped, so neither loses it. save asks
 * its questions, runs acceptReadingList under a cancellable progress, and afterRun clears the rows
 * that were done and re-reads the list.
 */
#include "meters/reading_list_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include "core/clock.h"
#include "core/prompter.h"
#include "core/session.h"
#include "data/formatting.h"
#include "data/resources.h"
#include "meters/reading_commands.h"
#include "meters/reading_list_import.h"
#include "ui/captioned.h"
#include "ui/date_box.h"
#include "ui/numeric_edit.h"
#include "ui/register_face.h"
#include "ui/wait.h"

namespace {

// These values are both the grid's column indexes and the header order; kColumns sets the grid's
// width and bounds the loop that colours a row.
enum Column { kNumgar, kOwner, kPrevious, kPreviousDate, kNew, kCharged, kColumns };

// The new reading's cell is typed in as any number box; Enter ends the typing there and
// goes no further, so it never reaches the dialog's "Принять".
class ReadingEdit : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    // The base class handles the key first, so the typed text stays; accepting Return or Enter
    // afterwards keeps the event from travelling on to the dialog's default button.
    void keyPressEvent(QKeyEvent* event) override {
        QLineEdit::keyPressEvent(event);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->accept();
    }
};

class ReadingDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Only the new-reading column gets this delegate. Each editor is capped at 10 characters,
    // aligned right and given the numeric filter.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* edit = new ReadingEdit(parent);
        edit->setObjectName(QStringLiteral("edNewReading"));
        edit->setMaxLength(10);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        NumericEditFilter::install(edit);
        return edit;
    }
};

// A lower reading is mostly a dropped digit: its row stands out until it is corrected.
const QColor kLowerRow(255, 224, 192);
const QColor kNegative(255, 0, 0);

// Every item is enabled and selectable; only editable items can be typed into, and the dialog
// passes true only for the new-reading column. Number cells align right, text cells align left.
QTableWidgetItem* cell(const QString& text, bool number, bool editable = false) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                            : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(number ? Qt::AlignRight | Qt::AlignVCenter
                                  : Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

}  // namespace

// Outside typing, Enter moves down instead of reaching the dialog. Other keys go to QTableWidget,
// which opens the editor on any key press because of the edit triggers set in the constructor.
void ReadingListGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        goDown();
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

// The base class receives NoHint in place of SubmitModelCache, and the move down is done here by
// goDown, so the cursor always lands on the next row's new-reading cell.
void ReadingListGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Enter in the cell commits it with SubmitModelCache: the next row follows.
    QTableWidget::closeEditor(editor, hint == QAbstractItemDelegate::SubmitModelCache
                                          ? QAbstractItemDelegate::NoHint
                                          : hint);
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        goDown();
}

// On the last row nothing moves: with 30 rows and the cursor on row 29, row 30 is not below 30.
// With no current row (-1), the cursor goes to row 0.
void ReadingListGrid::goDown() {
    const int row = currentRow() + 1;
    if (row < rowCount())
        setCurrentCell(row, kNew);
}

TPokazList::TPokazList(Session& session, const QList<int>& garages, RegisterFace* tab,
                       QWidget* parent)
    : RecordDialog(session, QString::fromUtf8(kReadingListCaption), parent),
      garages_(garages),
      tab_(tab) {
    setObjectName(QStringLiteral("TPokazList"));
    // With SetDefaultConstraint the window can be resized by hand, and the grid's stretch factor
    // of 1 lets it take the extra space.
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);  // the list grows with the window

    resource_ = new QComboBox;
    resource_->setObjectName(QStringLiteral("cbResource"));
    for (const ResourceDef& r : kResources)
        resource_->addItem(readingCaption(r.code), r.code);
    dat_ = new DateBox;
    dat_->setObjectName(QStringLiteral("deDat"));
    dat_->setDate(session.clock.today());
    count_ = new QLabel;
    count_->setObjectName(QStringLiteral("lblCount"));

    auto* top = new QHBoxLayout;
    top->addWidget(captioned(QStringLiteral("Ресурс"), resource_, 200));
    top->addWidget(captioned(QStringLiteral("Дата"), dat_, 140));
    auto* fromFile = new QPushButton(QIcon::fromTheme(QStringLiteral("document-import")),
                                     QStringLiteral("Из файла…"));
    fromFile->setObjectName(QStringLiteral("btnImport"));
    // Without autoDefault the button does not become the default when it has focus, so Enter
    // pressed there does not start an import.
    fromFile->setAutoDefault(false);
    fromFile->setToolTip(QStringLiteral("Показания из таблицы: № гаража; новое показание"));
    connect(fromFile, &QPushButton::clicked, this, &TPokazList::importFromFile);
    top->addWidget(fromFile, 0, Qt::AlignBottom);
    top->addStretch();
    top->addWidget(count_, 0, Qt::AlignBottom);
    body()->addLayout(top);

    grid_ = new ReadingListGrid(0, kColumns);
    grid_->setObjectName(QStringLiteral("gridReadings"));
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("№ гаража"), QStringLiteral("Владелец"), QStringLiteral("Пред. показание"),
         QStringLiteral("Дата пред."), QStringLiteral("Новое показание"),
         QStringLiteral("Начислено")});
    grid_->setItemDelegateForColumn(kNew, new ReadingDelegate(grid_));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed);
    grid_->setTabKeyNavigation(false);  // Tab leaves the list for "Принять"
    grid_->verticalHeader()->setVisible(false);
    QHeaderView* header = grid_->horizontalHeader();
    for (auto [column, width] : {std::pair{kNumgar, 90},
                                 {kPrevious, 130},
                                 {kPreviousDate, 100},
                                 {kNew, 140},
                                 {kCharged, 110}})
        grid_->setColumnWidth(column, width);
    header->setSectionResizeMode(kOwner, QHeaderView::Stretch);
    nameInput(grid_, QString::fromUtf8(kReadingListCaption));
    body()->addWidget(grid_, 1);

    // A resource change re-reads the rows; loadRows carries the typed readings over by garage
    // code.
    connect(resource_, &QComboBox::currentIndexChanged, this, [this] { loadRows(); });
    // showRows and followRow raise filling_ while they write items, so only the person's own edits
    // of the new-reading column reach followRow.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_ && item->column() == kNew)
            followRow(item->row());
    });
    loadRows();
    resize(920, 620);
    grid_->setFocus();
}

int TPokazList::resource() const {
    return resource_->currentData().toInt();
}

void TPokazList::chooseResource(int code) {
    resource_->setCurrentIndex(resource_->findData(code));
}

// readTyped runs first so the grid's latest text is in rows_. Typed readings are then keyed by
// kodGar and put back on the fresh rows. A garage that is gone loses its typed value, and a new
// one starts empty. If the read fails, the message is reported and the old rows stay as shown.
void TPokazList::loadRows() {
    readTyped();
    QHash<int, QString> typed;
    for (const ReadingListRow& row : rows_)
        typed.insert(row.kodGar, row.novpok);
    Result<QList<ReadingListRow>> rows = [&] {
        const WaitCursor wait;
        return readingListRows(session(), resource(), garages_);
    }();
    rows.outcome.report(session().prompter);
    if (!rows)
        return;
    rows_ = std::move(*rows);
    for (ReadingListRow& row : rows_)
        row.novpok = typed.value(row.kodGar);
    showRows();
}

// An empty path means the file choice was cancelled. Typed text is pulled in first so that the
// import adds to it. If the import fails, rows_ is left unchanged and the grid is not redrawn.
void TPokazList::importFromFile() {
    const QString path = session().prompter.openFileName(
        QStringLiteral("Показания из файла"),
        QStringLiteral("Таблицы (*.xlsx *.xlsm *.xls *.csv *.txt)"));
    if (path.isEmpty())
        return;
    readTyped();
    const Result<ReadingListImport> done = [&] {
        const WaitCursor wait;
        return importReadingList(path, rows_);
    }();
    done.outcome.report(session().prompter);
    if (!done)
        return;
    showRows();
    session().prompter.information(readingListImportSummary(*done));
}

// The current row is kept and clamped to the new size. For example, if row 12 was current and the
// list now has 10 rows, the cursor goes to row 9; with no current row it goes to row 0.
void TPokazList::showRows() {
    const int current = qMax(0, grid_->currentRow());
    filling_ = true;
    grid_->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        const ReadingListRow& row = rows_[r];
        grid_->setItem(r, kNumgar, cell(row.numgar, false));
        grid_->setItem(r, kOwner, cell(row.owner, false));
        grid_->setItem(r, kPrevious, cell(decimalText(row.previous.value_or(0.0)), true));
        grid_->setItem(r, kPreviousDate, cell(dateText(row.previousDate), false));
        grid_->setItem(r, kNew, cell(row.novpok, true, true));
        grid_->setItem(r, kCharged, cell(QString(), true));
        // followRow is called here with filling_ already raised. It restores the flag it found, so
        // filling_ stays true until the whole grid is drawn.
        followRow(r);
    }
    filling_ = false;
    if (!rows_.isEmpty())
        grid_->setCurrentCell(qMin(current, int(rows_.size()) - 1), kNew);
    showCount();
}

// Setting the charged text and the backgrounds emits itemChanged. filling_ is raised to keep that
// out, and the earlier value is restored rather than cleared, so a call from showRows keeps its
// own guard.
void TPokazList::followRow(int r) {
    ReadingListRow& row = rows_[r];
    row.novpok = grid_->item(r, kNew)->text();
    const bool wasFilling = filling_;
    filling_ = true;
    const bool lower = listReadingLower(row);
    QTableWidgetItem* charged = grid_->item(r, kCharged);
    charged->setText(listChargedUnits(row));
    charged->setForeground(lower ? QBrush(kNegative) : QBrush());
    for (int c = 0; c < kColumns; ++c)
        grid_->item(r, c)->setBackground(lower ? QBrush(kLowerRow) : QBrush());
    filling_ = wasFilling;
    showCount();
}

// A reading made only of blanks counts as empty, the same test save and afterRun use.
void TPokazList::showCount() {
    int filled = 0;
    for (const ReadingListRow& row : rows_)
        if (!row.novpok.trimmed().isEmpty())
            ++filled;
    count_->setText(
        QStringLiteral("Гаражей: %1, введено показаний: %2").arg(rows_.size()).arg(filled));
}

// Both sizes bound the loop, because rows_ may already hold a list the grid has not been redrawn
// for.
void TPokazList::readTyped() {
    for (int r = 0; r < rows_.size() && r < grid_->rowCount(); ++r)
        rows_[r].novpok = grid_->item(r, kNew)->text();
}

// The lower-reading question comes before the empty-list check. Answering No returns an ok
// outcome, so no message is shown and the list stays as typed. The progress lives only inside the
// inner block, so it is closed before afterRun redraws. For example, with 30 filled rows, 27
// charged and 1 removed, 28 is below 30, so the run was stopped part way and the summary is shown
// as a failure.
Result<int> TPokazList::save() {
    readTyped();
    ReadingListInput in{resource(), dat_->date(), rows_};
    int lower = 0, filled = 0;
    for (const ReadingListRow& row : rows_) {
        lower += listReadingLower(row) ? 1 : 0;
        filled += row.novpok.trimmed().isEmpty() ? 0 : 1;
    }
    if (lower > 0) {
        if (!session().prompter.confirm(lowerReadingsQuestion(lower), Prompter::Buttons::YesNo))
            return Result<int>::failed(Outcome::ok());  // nothing saved: the list stays as typed
        in.lowerConfirmed = true;
    }
    if (filled == 0)
        return Result<int>::failed(Outcome::information(QString::fromUtf8(kNoReadingsTyped)));
    if (!confirmBulkCharge(session().prompter, filled, resource_->currentText(), in.dat))
        return Result<int>::failed(Outcome::ok());
    BulkCharge run;
    {
        DialogProgress progress(this, windowTitle(), DialogProgress::Cancel::Allowed);
        run = acceptReadingList(session(), in, progress);
    }
    afterRun(run);
    if (run.outcome.hasMessage())
        return Result<int>::failed(run.outcome);  // the rest stays typed for a second "Принять"
    if (run.charged + run.skippedRemoved < filled)  // stopped by the person part way
        return Result<int>::failed(Outcome::information(bulkSummary(run)));
    return Result<int>::of(run.charged, Outcome::information(bulkSummary(run)));
}

// The done rows must be cleared in the grid before loadRows runs, because loadRows first copies
// the grid back through readTyped. For example, 5 charged and 1 skipped clears the first six
// filled rows in list order, passing over empty rows. The register tab is reloaded only when at
// least one garage was handled.
void TPokazList::afterRun(const BulkCharge& run) {
    // The garages done are the first filled rows: their readings are stored, so they are
    // cleared and the list read again with their new previous readings.
    int done = run.charged + run.skippedRemoved;
    for (ReadingListRow& row : rows_) {
        if (done == 0)
            break;
        if (!row.novpok.trimmed().isEmpty()) {
            row.novpok.clear();
            --done;
        }
    }
    if (tab_ && run.charged + run.skippedRemoved > 0)
        reloadAfterBulk(*tab_, BulkSelection{{}, tab_->focusedKod()}, std::nullopt);
    filling_ = true;
    for (int r = 0; r < rows_.size(); ++r)
        grid_->item(r, kNew)->setText(rows_[r].novpok);
    filling_ = false;
    loadRows();
    // The cursor goes to the garage whose reading did not read, so it can be corrected before the
    // next "Принять".
    if (run.failedGarage)
        for (int r = 0; r < rows_.size(); ++r)
            if (rows_[r].kodGar == *run.failedGarage)
                grid_->setCurrentCell(r, kNew);
}
