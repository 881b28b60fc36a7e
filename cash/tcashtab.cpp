/*
 * Builds the cash journal tab and drives it: the selection fields become a CashCriteria,
 * buildCashCondition turns that into a condition, and reload opens the journal through
 * openCashJournal into the model behind the grid. query_ holds the last query that opened without
 * error, so refresh, saving and deleting re-open that query, not what the pickers show now. The
 * total labels and the command bar are built here but placed by the owner, so attachStatusBar must
 * follow construction. A database failure is reported through the session's prompter, and the grid
 * stays as it was.
 */
#include "cash/tcashtab.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>
#include "cash/cash_columns.h"
#include "cash/cash_commands.h"
#include "cash/cash_journal.h"
#include "cash/tkassa.h"
#include "core/prompter.h"
#include "core/session.h"
#include "ui/captioned.h"
#include "ui/date_box.h"
#include "ui/icon_button.h"
#include "ui/period_box.h"
#include "ui/plain_inputs.h"
#include "ui/tone_grid.h"
#include "ui/typed_length.h"
#include "ui/wait.h"

namespace {

// Status bar hint; the double click it names runs editOperation through the grid's onOpen hook.
const char kHint[] = "Двойной клик - открытие подробностей";

// A read-only drop-down whose item order must match the enum values that criteria() casts its
// current index to.
QComboBox* fixedList(const char* objectName, std::initializer_list<const char*> items) {
    auto* c = new QComboBox;
    c->setObjectName(QLatin1String(objectName));
    for (const char* item : items)
        c->addItem(QString::fromUtf8(item));
    return c;
}

}  // namespace

TCashTab::TCashTab(Session& session, QWidget* parent) : CashFace(parent), session_(session) {
    setObjectName(QStringLiteral("TCashTab"));
    grid_ = new ToneGrid(this);
    model_ = new CashJournalModel(this);
    grid_->setObjectName(QStringLiteral("cashGrid"));
    grid_->setModel(model_);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setColumnWidths(cashJournalWidths());
    grid_->horizontalHeader()->setSortIndicatorShown(true);
    grid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TCashTab::onHeaderClicked);
    grid_->onOpen(this, [this] { editOperation(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(buildSelectionPanel());
    layout->addWidget(grid_, 1);
    // Built now but not added to this layout: the owner fetches it through commandBar() and places
    // it below the status bar.
    commandBar_ = buildCommandBar();

    // Both labels start with the texts of an empty journal and have no parent until
    // attachStatusBar hands them to a status bar.
    totalLabel_ = new QLabel(cashTotalText(RowSet()));
    totalLabel_->setObjectName(QStringLiteral("lblTotal"));
    totalLabel_->setMinimumWidth(180);  // a large total is not cut off
    partsLabel_ = new QLabel(cashJournalPartsText({}));
    partsLabel_->setObjectName(QStringLiteral("lblTotalParts"));
}

QWidget* TCashTab::buildSelectionPanel() {
    const FilterPanel f =
        filterPanel(QStringLiteral("Выборка кассовых операций"), QStringLiteral("selectionPanel"));
    QHBoxLayout* l = f.row;
    QHBoxLayout* pl = f.period.row;
    pl->setContentsMargins(4, 2, 4, 4);
    from_ = f.period.from;
    to_ = f.period.to;

    numGar_ = new QLineEdit;
    numGar_->setObjectName(QStringLiteral("edNumGar"));
    limitTyping(numGar_, 10);
    numGar_->setAlignment(Qt::AlignCenter);
    numGar_->setClearButtonEnabled(true);
    purpose_ = new QComboBox;
    purpose_->setObjectName(QStringLiteral("cbPurpose"));
    purpose_->setEditable(true);
    purpose_->setInsertPolicy(QComboBox::NoInsert);
    // The criterion is the text as typed: no completion into the first name that fits.
    purpose_->setCompleter(nullptr);
    limitTyping(purpose_->lineEdit(), 50);
    kind_ = fixedList("cbKind", {"Все", "Наличные поступления", "Безналичные поступления"});
    flow_ = fixedList("cbFlow", {"Все", "Приход", "Расход"});
    l->addWidget(captioned(QStringLiteral("№ гаража"), numGar_, 60));
    l->addWidget(captioned(QStringLiteral("Назначение"), purpose_, 180), 2);
    l->addWidget(captioned(QStringLiteral("Вид операции"), kind_, 150), 1);
    l->addWidget(captioned(QStringLiteral("Тип операции"), flow_, 80), 1);

    QToolButton* find = iconButton(QStringLiteral("btnFind"), QStringLiteral("edit-find"),
                                   QStringLiteral("Найти"), 32);
    resetButton_ = iconButton(QStringLiteral("btnResetSearch"), QStringLiteral("edit-clear"),
                              QStringLiteral("Сбросить поиск"), 16);
    // Hidden until a selection opens without error, so it shows only while a condition is in
    // force.
    resetButton_->setVisible(false);
    l->addWidget(find);
    l->addWidget(resetButton_, 0, Qt::AlignBottom);
    connect(find, &QToolButton::clicked, this, &TCashTab::select);
    connect(resetButton_, &QToolButton::clicked, this, &TCashTab::resetSelection);
    // Enter in either text field runs the same selection as the find button.
    for (QLineEdit* e : {numGar_, purpose_->lineEdit()})
        connect(e, &QLineEdit::returnPressed, this, &TCashTab::select);
    return f.panel;
}

QWidget* TCashTab::buildCommandBar() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("cashCommandBar"));
    auto* l = new QHBoxLayout(bar);
    l->setContentsMargins(4, 2, 10, 4);  // the last wide button 10 px from the right edge

    QToolButton* add = iconButton(QStringLiteral("btnAdd"), QStringLiteral("list-add"),
                                  QStringLiteral("Добавить"));
    QToolButton* edit = iconButton(QStringLiteral("btnEdit"), QStringLiteral("document-edit"),
                                   QStringLiteral("Редактировать"));
    QToolButton* remove = iconButton(QStringLiteral("btnDelete"), QStringLiteral("edit-delete"),
                                     QStringLiteral("Удалить"));
    QToolButton* reopen = iconButton(QStringLiteral("btnRefresh"), QStringLiteral("view-refresh"),
                                     QStringLiteral("Обновить данные"));
    for (QToolButton* b : {add, edit, remove, reopen})
        l->addWidget(b);
    connect(add, &QToolButton::clicked, this, &TCashTab::addOperation);
    connect(edit, &QToolButton::clicked, this, &TCashTab::editOperation);
    connect(remove, &QToolButton::clicked, this, &TCashTab::deleteOperation);
    connect(reopen, &QToolButton::clicked, this, &TCashTab::refresh);
    l->addStretch(1);

    // Kept right-aligned, 1 px apart; their features come with the documents and sheets.
    auto* wide = new QHBoxLayout;
    wide->setSpacing(1);
    for (QPushButton* b :
         {wideButton(QStringLiteral("btnReceipt"), QStringLiteral("document-print"),
                     QStringLiteral("Вывод квитанции платежа")),
          wideButton(QStringLiteral("btnExport"), QStringLiteral("document-export"),
                     QStringLiteral("Вывод информации по кассовым операциям"))}) {
        // Both start disabled and stay so until setWideCommand connects a handler by object name.
        b->setEnabled(false);
        wide->addWidget(b);
    }
    l->addLayout(wide);
    return bar;
}

void TCashTab::attachStatusBar(QStatusBar* bar) {
    auto* hint = new QLabel(QString::fromUtf8(kHint));
    hint->setObjectName(QStringLiteral("lblCashHint"));
    bar->addWidget(totalLabel_);
    bar->addWidget(partsLabel_);
    bar->addWidget(hint, 1);
}

void TCashTab::setWideCommand(const QString& objectName, std::function<void()> handler) {
    // Looked up by object name among the bar's children; a name with no such button does nothing,
    // and the button stays disabled.
    auto* button = commandBar_->findChild<QPushButton*>(objectName);
    if (!button)
        return;
    button->setEnabled(true);
    connect(button, &QPushButton::clicked, this, [handler = std::move(handler)] { handler(); });
}

CashCriteria TCashTab::criteria() const {
    CashCriteria c;
    c.numGar = numGar_->text();
    c.purpose = purpose_->currentText();
    // The indexes are cast straight to the enums, with item 0 of each list meaning all, so
    // reordering a list changes the criteria.
    c.kind = CashCriteria::Kind(kind_->currentIndex());
    c.flow = CashCriteria::Flow(flow_->currentIndex());
    return c;
}

JournalPeriod TCashTab::pickerPeriod() const {
    return JournalPeriod{from_->date(), to_->date()};
}

std::optional<int> TCashTab::currentKod() const {
    return model_->kodAt(grid_->focusedRow());
}

const RowSet& TCashTab::rows() const {
    return model_->rows();
}

QDate TCashTab::shownFrom() const {
    return from_->date();
}

QDate TCashTab::shownTo() const {
    return to_->date();
}

QString TCashTab::totalText() const {
    return totalLabel_->text();
}

QString TCashTab::totalPartsText() const {
    return partsLabel_->text();
}

bool TCashTab::reload(const CashJournalQuery& query, std::optional<int> kod) {
    // The wait cursor lives only inside this lambda, so it is restored before any failure is
    // reported.
    Result<RowSet> rows = [&] {
        const WaitCursor wait;
        return openCashJournal(session_, query);
    }();
    // On failure the model, the focus and open_ keep their previous values, and the caller does
    // not adopt the query.
    if (!rows) {
        rows.outcome.report(session_.prompter);
        return false;
    }
    model_->setRows(std::move(*rows));
    // When no kod is given, or rowOfKod gives a negative row, the focus goes to row 0.
    const int row = kod ? model_->rowOfKod(*kod) : -1;
    grid_->focusRow(row >= 0 ? row : 0);
    if (grid_->focusedRow() >= 0)
        grid_->selectRow(grid_->focusedRow());
    // Set only after a successful open, so isOpen tells whether the journal has been shown at all.
    open_ = true;
    updateTotal();
    return true;
}

void TCashTab::updateTotal() {
    totalLabel_->setText(cashTotalText(model_->rows()));
    partsLabel_->setText(cashJournalPartsText(cashJournalParts(model_->rows())));
}

void TCashTab::openPeriod(const JournalPeriod& period) {
    from_->setDate(period.from);
    to_->setDate(period.to);
    const CashJournalQuery query{{}, period};
    if (reload(query))
        query_ = query;
}

void TCashTab::fillPurposes() {
    const Result<QStringList> names = cashPurposeFilterNames(session_);
    if (!names) {
        names.outcome.report(session_.prompter);
        return;
    }
    // The list is replaced only after the names arrive, so a failed read keeps the old items.
    purpose_->clear();
    purpose_->addItems(*names);
    // Adding items to an emptied combo box makes the first one current; index -1 and an empty edit
    // text undo that, so no purpose becomes a criterion.
    purpose_->setCurrentIndex(-1);
    purpose_->clearEditText();
}

void TCashTab::select() {
    // The condition comes from the fields and the period from the pickers; query_ and the reset
    // button change only when the open succeeds, so a failed search leaves the previous query in
    // force.
    const CashJournalQuery query{buildCashCondition(criteria()), pickerPeriod()};
    if (reload(query)) {
        query_ = query;
        resetButton_->setVisible(true);
    }
}

void TCashTab::resetSelection() {
    // Keeps the pickers' period and drops the condition; the fields are cleared only after this
    // opens, so a failure keeps what was typed.
    const CashJournalQuery query{{}, pickerPeriod()};
    if (!reload(query))
        return;
    query_ = query;
    numGar_->clear();
    purpose_->setCurrentIndex(-1);
    purpose_->clearEditText();
    kind_->setCurrentIndex(0);
    flow_->setCurrentIndex(0);
    resetButton_->setVisible(false);
}

void TCashTab::refresh() {
    // Re-opens query_ rather than the pickers' period, keeps the focus on the same operation
    // through currentKod, and then rereads the purpose names.
    reload(query_, currentKod());
    fillPurposes();
}

void TCashTab::addOperation() {
    runDialog(newCashOperation(session_));
}

void TCashTab::editOperation() {
    runDialog(editCashOperation(session_, currentKod()));
}

void TCashTab::runDialog(const Result<KassaForm>& form) {
    if (!form) {
        form.outcome.report(session_.prompter);
        return;
    }
    TKassa dialog(session_, *form, this);
    if (dialog.exec() == QDialog::Accepted) {
        // Accepted: re-open the same query focused on the saved operation, then signal the owner.
        // Otherwise nothing was stored, and only the totals are rewritten.
        reload(query_, dialog.savedKod());
        emit operationSaved();
    } else {
        updateTotal();
    }
    // A purpose typed there is offered here from now on.
    fillPurposes();
}

void TCashTab::deleteOperation() {
    // The focused row is taken before the delete, so after a delete and re-open the focus keeps
    // that position, clamped to the last row: deleting row 4 of 5 leaves 4 rows and focuses row 3.
    const int row = grid_->focusedRow();
    const Change result = deleteCashOperation(session_, currentKod());
    // The outcome goes to the prompter whether or not anything changed; only a change re-opens the
    // journal.
    result.outcome.report(session_.prompter);
    if (result.changed && reload(query_))
        grid_->focusRow(qMin(row, model_->rowCount() - 1));
}

void TCashTab::onHeaderClicked(int section) {
    // sortByColumn can refuse a column; then the arrow stays where it was.
    if (!model_->sortByColumn(section))
        return;
    // The direction is read back from the index name the row set now uses, with a name ending in
    // IdxD meaning descending, so the arrow matches the order actually applied.
    const bool descending = model_->rows().indexName().endsWith(QLatin1String("IdxD"));
    grid_->horizontalHeader()->setSortIndicator(
        section, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}
