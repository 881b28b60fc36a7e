/*
 * Shows a period's cash book as a read-only grid of day blocks with a summary line, and saves it
 * on request. Either date box or the refresh button calls compute, which reads the book through
 * the session under a wait cursor. On success compute keeps the result in book_ and rebuilds the
 * grid with fill; on failure it reports the error and leaves the previous book and grid as they
 * were. save writes book_, which is always the last book read successfully, the one on screen.
 */
#include "sheets/tcash_book.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include "core/clock.h"
#include "core/session.h"
#include "sheets/cash_book_sheet.h"
#include "ui/captioned.h"
#include "ui/date_box.h"
#include "ui/dialog_buttons.h"
#include "ui/icon_button.h"
#include "ui/period_box.h"
#include "ui/plain_inputs.h"
#include "ui/wait.h"

namespace {

// ColumnCount follows the last column, so it is the number of columns: it sizes the grid and the
// width of each day's title span.
enum Column { Number, Text, Receipt, Expense, ColumnCount };

// Every grid cell is built here: enabled and selectable but never editable, always centred
// vertically, and bold for titles and non-entry lines.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment, bool bold) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (bold) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    return item;
}

// An absent amount shows as an empty cell, not as zero.
QString moneyOf(const std::optional<Kopecks>& amount) {
    return amount ? cashBookMoneyText(*amount) : QString();
}

}  // namespace

TCashBook::TCashBook(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("TCashBook"));
    setWindowTitle(QString::fromUtf8(kCashBookCaption));

    const PeriodBox periodParts = periodBox();
    QGroupBox* period = periodParts.frame;
    QHBoxLayout* pl = periodParts.row;
    from_ = periodParts.from;
    to_ = periodParts.to;
    for (DateBox* picker : {from_, to_})
        connect(picker, &DateBox::dateChanged, this, &TCashBook::compute);
    QToolButton* refresh = iconButton(QStringLiteral("btnRefresh"), QStringLiteral("view-refresh"),
                                      QStringLiteral("Обновить данные"));
    pl->addWidget(refresh);
    pl->addStretch(1);
    connect(refresh, &QToolButton::clicked, this, &TCashBook::compute);

    table_ = new QTableWidget(0, ColumnCount);
    table_->setObjectName(QStringLiteral("cashBookGrid"));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Номер\nдокумента"), QStringLiteral("От кого получено или кому выдано"),
         QStringLiteral("Приход, руб. коп."), QStringLiteral("Расход, руб. коп.")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setWordWrap(false);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setSectionResizeMode(Text, QHeaderView::Stretch);
    table_->setColumnWidth(Number, 90);
    table_->setColumnWidth(Receipt, 140);
    table_->setColumnWidth(Expense, 140);

    auto* status = new QStatusBar;
    status->setSizeGripEnabled(false);
    summary_ = new QLabel;
    summary_->setObjectName(QStringLiteral("lblSummary"));
    status->addWidget(summary_, 1);

    const DialogButtons buttons = makeDialogButtons(this, QStringLiteral("Сохранить"),
                                                    QStringLiteral("Закрыть"), [this] { save(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(period);
    layout->addWidget(table_, 1);
    layout->addWidget(status);
    layout->addWidget(buttons.row);
    resize(900, 560);

    // The dialog opens on today alone; the dates are set without signals, so the single compute
    // below is the only reading at construction.
    const QDate today = session_.clock.today();
    setPeriod(today, today);
    compute();
}

void TCashBook::setPeriod(const QDate& from, const QDate& to) {
    // One reading for both dates, not one for each.
    const QSignalBlocker blockFrom(from_);
    const QSignalBlocker blockTo(to_);
    from_->setDate(from);
    to_->setDate(to);
}

QString TCashBook::summaryText() const {
    return summary_->text();
}

void TCashBook::compute() {
    const Result<CashBook> book = [&] {
        const WaitCursor wait;
        return cashBook(session_, JournalPeriod{from_->date(), to_->date()});
    }();
    // On failure book_ keeps the last good book, so a later save still writes what the grid shows.
    if (!book) {
        book.outcome.report(session_.prompter);
        return;
    }
    book_ = *book;
    fill(book_);
}

void TCashBook::fill(const CashBook& book) {
    // Spans are cleared along with the rows, so that no title span of the previous book is left in
    // the rebuilt grid.
    table_->clearSpans();
    table_->setRowCount(0);
    for (const CashBookDay& day : book.days) {
        const int title = table_->rowCount();
        table_->insertRow(title);
        QTableWidgetItem* heading = cell(cashBookDayTitle(day.day), Qt::AlignCenter, true);
        heading->setBackground(table_->palette().alternateBase());  // the blocks stand apart
        table_->setItem(title, Number, heading);
        // The day's title fills one row across all ColumnCount columns, starting at Number.
        table_->setSpan(title, Number, 1, ColumnCount);
        for (const CashBookLine& line : cashBookLines(day)) {
            const int r = table_->rowCount();
            // Any line whose kind is not Entry is drawn bold, like the day titles.
            const bool bold = line.kind != CashBookLine::Kind::Entry;
            table_->insertRow(r);
            table_->setItem(r, Number, cell(line.number.toString(), Qt::AlignCenter, bold));
            table_->setItem(r, Text, cell(line.text, Qt::AlignLeft, bold));
            table_->setItem(r, Receipt, cell(moneyOf(line.receipt), Qt::AlignRight, bold));
            table_->setItem(r, Expense, cell(moneyOf(line.expense), Qt::AlignRight, bold));
        }
    }
    summary_->setText(cashBookSummaryText(book));
}

// Writes book_ as the last compute left it, not a fresh reading of the dates; success or error
// goes to the session's prompter.
void TCashBook::save() {
    const Outcome saved = [&] {
        const WaitCursor wait;
        return saveCashBook(session_, book_);
    }();
    saved.report(session_.prompter);
}
