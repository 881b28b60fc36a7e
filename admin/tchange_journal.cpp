/*
 * Shows change-journal entries under a filter panel. exec calls load, which resets the filters to
 * their defaults, reads the user list once and refreshes. refresh loads the rows for the current
 * filter into the model, remembers the period they were loaded for, updates the count, focuses the
 * first row and shows that row's changes. Opening a row checks its garage, asks for the garage
 * card, then reloads and puts the cursor back on the same entry. Export emits exactly the rows
 * shown, with their period.
 */
#include "admin/tchange_journal.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include "admin/change_journal_model.h"
#include "admin/change_journal_texts.h"
#include "core/clock.h"
#include "core/session.h"
#include "data/formatting.h"
#include "ui/captioned.h"
#include "ui/date_box.h"
#include "ui/dialog_buttons.h"
#include "ui/icon_button.h"
#include "ui/period_box.h"
#include "ui/tone_grid.h"
#include "ui/typed_length.h"
#include "ui/wait.h"

namespace {

const char kHint[] = "Двойной клик - открытие карточки гаража";

// The "Все" item has no data, so currentData gives an invalid QVariant: kind 0 and an empty table
// name.
QComboBox* fixedList(const char* objectName) {
    auto* c = new QComboBox;
    c->setObjectName(QLatin1String(objectName));
    c->addItem(QStringLiteral("Все"));
    return c;
}

}  // namespace

TChangeJournal::TChangeJournal(Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("TChangeJournal"));
    setWindowTitle(QStringLiteral("Журнал изменений"));

    model_ = new ChangeJournalModel(this);
    grid_ = new ToneGrid;
    grid_->setObjectName(QStringLiteral("gridJournal"));
    grid_->setModel(model_);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setColumnWidths(ChangeJournalModel::defaultWidths());
    grid_->setAccessibleName(QStringLiteral("Записи журнала"));
    // The grid's open action, such as the double click the hint names, opens the garage card for
    // the focused row.
    grid_->onOpen(this, [this] { openGarage(); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showChanges(); });

    changes_ = new QPlainTextEdit;
    changes_->setObjectName(QStringLiteral("edChanges"));
    changes_->setReadOnly(true);
    changes_->setTabChangesFocus(true);
    // The box is six text lines high plus 10 pixels.
    changes_->setFixedHeight(changes_->fontMetrics().lineSpacing() * 6 + 10);

    auto* exportButton = commandButton("btnExport", "document-export", "Экспорт");
    connect(exportButton, &QPushButton::clicked, this, &TChangeJournal::exportShown);
    count_ = new QLabel;
    count_->setObjectName(QStringLiteral("lblCount"));
    const CommandRow bottom = commandRow(this, {exportButton}, {count_}, QString::fromUtf8(kHint));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildFilters());
    layout->addWidget(grid_, 1);
    layout->addWidget(captioned(QStringLiteral("Изменения выбранной записи"), changes_));
    layout->addLayout(bottom.layout);
    resize(1200, 640);

    // The filters first, then what they select.
    setTabChain({from_, to_, user_, numGar_, kind_, table_,
                 findChild<QPushButton*>(QStringLiteral("btnRefresh")), grid_, changes_,
                 exportButton, bottom.close});
}

QWidget* TChangeJournal::buildFilters() {
    const FilterPanel f =
        filterPanel(QStringLiteral("Отбор записей"), QStringLiteral("filterPanel"));
    from_ = f.period.from;
    to_ = f.period.to;
    QHBoxLayout* l = f.row;

    user_ = fixedList("cbUser");
    numGar_ = new QLineEdit;
    numGar_->setObjectName(QStringLiteral("edNumGar"));
    limitTyping(numGar_, 10);
    numGar_->setAlignment(Qt::AlignCenter);
    numGar_->setClearButtonEnabled(true);
    kind_ = fixedList("cbKind");
    // The kinds 1 to 4 each carry their number as item data.
    for (int k = 1; k <= kJournalKindCount; ++k)
        kind_->addItem(journalKindText(k), k);
    table_ = fixedList("cbTable");
    // Each item shows the table's words and carries its TABLE_NAME as data for the filter.
    for (const JournalTable& t : journalTables())
        table_->addItem(QString::fromUtf8(t.words), QString::fromLatin1(t.name));
    l->addWidget(captioned(QStringLiteral("Пользователь"), user_, 180), 2);
    l->addWidget(captioned(QStringLiteral("№ гаража"), numGar_, 70));
    l->addWidget(captioned(QStringLiteral("Действие"), kind_, 110), 1);
    l->addWidget(captioned(QStringLiteral("Таблица"), table_, 120), 1);

    auto* refreshButton = defaultRefreshButton();
    connect(refreshButton, &QPushButton::clicked, this, [this] { refresh(); });
    l->addWidget(refreshButton, 0, Qt::AlignBottom);
    return f.panel;
}

ChangeJournalFilter TChangeJournal::filter() const {
    ChangeJournalFilter f;
    f.period = JournalPeriod{from_->date(), to_->date()};
    // A user is set only when something other than "Все" at index 0 is chosen; the garage number
    // is passed as typed.
    if (user_->currentIndex() > 0)
        f.user = user_->currentText();
    f.numGar = numGar_->text();
    f.kind = kind_->currentData().toInt();
    f.table = table_->currentData().toString();
    return f;
}

// Clearing and re-adding makes "Все" the current item again, because the list starts empty.
void TChangeJournal::fillUsers(const QStringList& users) {
    user_->clear();
    user_->addItem(QStringLiteral("Все"));
    user_->addItems(users);
}

bool TChangeJournal::load() {
    // Every opening resets the period, garage number, kind and table; the user list is reset by
    // fillUsers.
    const ChangeJournalFilter start = defaultJournalFilter(session_.clock.today());
    from_->setDate(start.period.from);
    to_->setDate(start.period.to);
    numGar_->clear();
    kind_->setCurrentIndex(0);
    table_->setCurrentIndex(0);
    // The users are read once an opening: the list goes through the whole journal.
    Result<QStringList> users = [&] {
        const WaitCursor wait;
        return changeJournalUsers(session_);
    }();
    if (!users) {
        users.outcome.report(session_.prompter);
        return false;
    }
    fillUsers(*users);
    return refresh();
}

int TChangeJournal::exec() {
    // If loading fails, the dialog is never shown and exec returns Rejected.
    if (!load())
        return Rejected;
    grid_->setFocus();
    return QDialog::exec();
}

bool TChangeJournal::refresh() {
    const ChangeJournalFilter f = filter();
    Result<RowSet> rows = [&] {
        const WaitCursor wait;
        return loadChangeJournal(session_, f);
    }();
    if (!rows) {
        rows.outcome.report(session_.prompter);
        return false;
    }
    model_->setRowSet(std::move(*rows), false);
    // The period comes from the filter used for this load, not from the date edits, so an export
    // matches the rows even if the edits change later.
    shownPeriod_ = f.period;
    count_->setText(QStringLiteral("Записей: ") + groupedCountText(model_->rowCount()));
    grid_->focusRow(0);
    // The changes box is set directly so that it follows the new rows.
    showChanges();
    return true;
}

void TChangeJournal::showChanges() {
    changes_->setPlainText(model_->changesAt(grid_->focusedRow()));
}

void TChangeJournal::openGarage() {
    const int row = grid_->focusedRow();
    // This guards against an empty grid or no focused row.
    if (row < 0 || row >= model_->rowCount())
        return;
    const std::optional<int> kod =
        journalGarageKey(model_->rowSet().value(row, QStringLiteral("KOD_GAR")));
    // Entries without a garage key do nothing.
    if (!kod)
        return;
    const Outcome ok = checkJournalGarage(session_, *kod);
    if (ok.hasMessage()) {
        ok.report(session_.prompter);
        return;
    }
    // The entry's key is kept because refresh replaces every row.
    const QVariant entry = model_->rowSet().value(row, QStringLiteral("KOD"));
    emit garageCardRequested(*kod);
    // What was changed in the card is in the journal now: shown, the cursor kept.
    if (refresh())
        grid_->focusRow(qMax(0, model_->rowSet().findRow(QStringLiteral("KOD"), entry)));
}

void TChangeJournal::exportShown() {
    // The rows are sent as they were loaded; nothing is read again.
    emit exportRequested(model_->rowSet(), shownPeriod_);
}
