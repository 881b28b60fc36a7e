/*
 * Builds the register tab and drives its reads. openQuery starts a streamed read through the
 * reader; onBatch fills the model batch by batch, puts the new query in force (mainSql_) only when
 * its first batch arrives, aims the cursor at a pending focus target and finishes a keyboard
 * search; onReadFailed ends the same states when a read fails. Batches and failures of any read
 * other than read_ are ignored, so a newer read wins over one still streaming. movingCursor_ marks
 * the cursor moves the tab makes itself, so that only the person's own moves drop the focus
 * target. Commands that need every row go through waitUntilLoaded, which runs a modal progress
 * dialog on a local event loop.
 */
#include "register/tregistertab.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>
#include "core/guarded.h"
#include "core/prompter.h"
#include "core/session.h"
#include "data/config/local_prefs.h"
#include "data/streamed_read.h"
#include "register/register_columns.h"
#include "register/register_commands.h"
#include "register/register_model.h"
#include "ui/captioned.h"
#include "ui/icon_button.h"
#include "ui/select_on_focus.h"
#include "ui/tone_grid.h"
#include "ui/typed_length.h"
#include "ui/wait.h"

namespace {

const char kHint[] =
    "Двойной клик - открытие подробностей / Ctrl + клик (Shift + стрелка вниз, вверх) - выбор "
    "нескольких строк/ Ctrl+прокрутка мыши - размер шрифта";
const QString kGridSection = QStringLiteral("RegisterGrid");

// A search box whose text criteria() reads exactly as typed; the clear button empties it in one
// click.
QLineEdit* lineEdit(const char* objectName, int maxLength) {
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(objectName));
    limitTyping(e, maxLength);
    e->setClearButtonEnabled(true);
    return e;
}

QComboBox* dropDown(const char* objectName, int maxLength) {
    auto* c = new QComboBox;
    c->setObjectName(QLatin1String(objectName));
    // Editable, so that part of a name can be typed as the criterion; NoInsert keeps typed text
    // out of the item list, which holds only the directory's names.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    // A search criterion is the text as typed: no completion into the first name that
    // starts with it.
    c->setCompleter(nullptr);
    limitTyping(c->lineEdit(), maxLength);
    return c;
}

}  // namespace

TRegisterTab::TRegisterTab(Session& session, QWidget* parent)
    : RegisterFace(parent), session_(session), mainSql_(registerResetQuery()) {
    setObjectName(QStringLiteral("TRegisterTab"));
    // The grid before the model: it saves its layout while its columns are still there.
    grid_ = new ToneGrid(this);
    model_ = new RegisterModel(this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setModel(model_);
    grid_->horizontalHeader()->setSortIndicatorShown(true);
    // Section -1 shows no sort mark until a header click sorts the rows.
    grid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TRegisterTab::onHeaderClicked);
    // Enter on the grid opens the focused garage, as a double click does.
    grid_->onOpen(this, [this] { editFocused(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(buildSearchPanel());
    layout->addWidget(grid_, 1);
    layout->addWidget(buildStatusBar());
    layout->addWidget(buildCommandBar());

    // The default widths go in registerColumns() order, one per column.
    QVector<int> widths;
    for (const RegisterColumn& c : registerColumns())
        widths.append(c.defaultWidth);
    grid_->setColumnWidths(widths);
    grid_->rememberLayout(localPrefsFile(session_.trueCurrentDir), kGridSection);

    reader_ = new StreamedReader(this);
    // Batches and failures carry the number of their read, which onBatch and onReadFailed compare
    // with read_.
    connect(reader_, &StreamedReader::batchRead, this, &TRegisterTab::onBatch);
    connect(reader_, &StreamedReader::readFailed, this, &TRegisterTab::onReadFailed);
    // A cursor the person moves wins over where a read was going to put it.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!movingCursor_)
            focusTarget_.reset();
    });
}

TRegisterTab::~TRegisterTab() = default;

QWidget* TRegisterTab::buildSearchPanel() {
    auto* panel = new QGroupBox(QStringLiteral("Поиск"));
    panel->setObjectName(QStringLiteral("searchPanel"));
    auto* l = new QHBoxLayout(panel);
    l->setContentsMargins(4, 2, 4, 4);

    // The maximum lengths limit only what can be typed into each box.
    numGar_ = lineEdit("edNumGar", 10);
    numGar_->setAlignment(Qt::AlignCenter);
    vidStr_ = dropDown("cbVidStr", 50);
    owner_ = lineEdit("edOwner", 100);
    lgota_ = dropDown("cbLgota", 50);
    card_ = lineEdit("edCard", 100);
    gosNom_ = lineEdit("edGosNom", 100);
    l->addWidget(captioned("№ гаража", numGar_, 60));
    l->addWidget(captioned("Вид строения", vidStr_, 110), 1);
    l->addWidget(captioned("Владелец", owner_, 120), 2);
    l->addWidget(captioned("Вид льготы", lgota_, 110), 1);
    l->addWidget(captioned("Пропуск (штрихкод)", card_, 110), 1);
    l->addWidget(captioned("Гос. № авто", gosNom_, 90), 1);

    auto* checks = new QVBoxLayout;
    debtors_ = new QCheckBox(QStringLiteral("Должники"));
    debtors_->setObjectName(QStringLiteral("chkDebtors"));
    noResponsible_ = new QCheckBox(QStringLiteral("Нет отв-го"));
    noResponsible_->setObjectName(QStringLiteral("chkNoOtv"));
    checks->addWidget(debtors_);
    checks->addWidget(noResponsible_);
    l->addLayout(checks);

    QToolButton* find = iconButton("btnFind", "edit-find", "Найти", 32);
    resetButton_ = iconButton("btnResetSearch", "edit-clear", "Сбросить поиск", 16);
    // Hidden until a search has brought its first rows; search shows it and resetSearch hides it,
    // both from onFirstBatch.
    resetButton_->setVisible(false);
    l->addWidget(find);
    l->addWidget(resetButton_, 0, Qt::AlignBottom);
    connect(find, &QToolButton::clicked, this, &TRegisterTab::search);
    connect(resetButton_, &QToolButton::clicked, this, &TRegisterTab::resetSearch);
    // Enter in any box, the drop-downs' edit lines included, searches and remembers which box
    // started it.
    for (QLineEdit* e :
         {numGar_, owner_, card_, gosNom_, vidStr_->lineEdit(), lgota_->lineEdit()}) {
        selectOnFocus(e);
        connect(e, &QLineEdit::returnPressed, this, [this, e] { searchFromKeyboard(e); });
    }
    return panel;
}

QWidget* TRegisterTab::buildStatusBar() {
    auto* bar = new QStatusBar;
    bar->setObjectName(QStringLiteral("registerStatusBar"));
    bar->setSizeGripEnabled(false);
    // Starts at zero garages; countRefresh replaces the text after each batch and each failure.
    countLabel_ = new QLabel(garageCountText(0));
    countLabel_->setObjectName(QStringLiteral("lblCount"));
    countLabel_->setFixedWidth(180);
    auto* hint = new QLabel(QString::fromUtf8(kHint));
    hint->setObjectName(QStringLiteral("lblHint"));
    bar->addWidget(countLabel_);
    bar->addWidget(hint, 1);
    return bar;
}

QWidget* TRegisterTab::buildCommandBar() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("commandBar"));
    auto* l = new QHBoxLayout(bar);
    l->setContentsMargins(4, 2, 10, 4);  // the last wide button 10 px from the right edge

    QToolButton* add = iconButton("btnAdd", "list-add", "Добавить");
    QToolButton* edit = iconButton("btnEdit", "document-edit", "Редактировать");
    QToolButton* remove = iconButton("btnDelete", "edit-delete", "Удалить");
    QToolButton* reopen = iconButton("btnRefresh", "view-refresh",
                                     "Обновить данные (актуально при совместной работе по сети)");
    QToolButton* bulk =
        iconButton("btnBulkCharge", "view-calendar-list", "Начисления для выбранных гаражей");
    for (QToolButton* b : {add, edit, remove, reopen, bulk})
        l->addWidget(b);
    connect(add, &QToolButton::clicked, this, &TRegisterTab::addGarageRequested);
    connect(edit, &QToolButton::clicked, this, [this] { editFocused(); });
    connect(remove, &QToolButton::clicked, this, &TRegisterTab::deleteFocusedGarage);
    connect(reopen, &QToolButton::clicked, this, &TRegisterTab::refresh);
    connect(bulk, &QToolButton::clicked, this, &TRegisterTab::bulkCharge);

    bulkMenu_ = new QMenu(this);
    bulkMenu_->setObjectName(QStringLiteral("bulkChargeMenu"));
    const char* const items[] = {"Начисление членского взноса", "Начисление электроэнергии",
                                 "Начисление холодной воды",    "Начисление горячей воды",
                                 "Начисление отопления",        "Ввод показаний списком"};
    // The actions are numbered from BulkDues in menu order: the fourth item emits BulkDues + 3,
    // and setBulkChargeItemEnabled maps back by subtracting BulkDues.
    int item = BulkDues;
    for (const char* text : items) {
        QAction* a = bulkMenu_->addAction(QString::fromUtf8(text));
        a->setEnabled(false);  // the charge dialogs come later
        connect(a, &QAction::triggered, this, [this, item] { emit bulkChargeRequested(item); });
        bulkActions_.append(a);
        ++item;
    }

    l->addSpacing(12);
    l->addWidget(new QLabel(QStringLiteral("Способ отображения задолженности / переплаты:")));
    units_ = new QRadioButton(QStringLiteral("в единицах"));
    units_->setObjectName(QStringLiteral("rbUnits"));
    // Units is checked at first; setSpot later makes both buttons follow the session's mode.
    units_->setChecked(true);
    currency_ = new QRadioButton(QStringLiteral("в валюте"));
    currency_->setObjectName(QStringLiteral("rbCurrency"));
    l->addWidget(units_);
    l->addWidget(currency_);
    // clicked comes only from the person's click, not from setChecked, so setSpot does not call
    // itself again.
    connect(units_, &QRadioButton::clicked, this, &TRegisterTab::onDisplayModeClicked);
    connect(currency_, &QRadioButton::clicked, this, &TRegisterTab::onDisplayModeClicked);
    l->addStretch(1);

    // Kept right-aligned, 1 px apart; their features come with later work.
    auto* wide = new QHBoxLayout;
    wide->setSpacing(1);
    for (QPushButton* b :
         {wideButton("btnBankReceipts", "mail-send", "Вывод квитанций в банк"),
          wideButton("btnGarageInfo", "document-properties", "Вывод сведений о выбранных гаражах"),
          wideButton("btnExport", "document-export", "Экспорт таблицы")}) {
        // Each stays disabled until setWideCommand finds it by object name and gives it a handler.
        b->setEnabled(false);
        wide->addWidget(b);
    }
    l->addLayout(wide);
    return bar;
}

bool TRegisterTab::openQuery(const MainSQL& query, FocusTarget focus, const QString& fillSql,
                             std::function<void()> onFirstBatch) {
    const Result<StreamedRead> read = registerRead(session_, query, fillSql);
    // When the read cannot start, read_ is left unchanged, so a read still running keeps
    // delivering its batches.
    if (!read) {
        keyboardSearch_ = nullptr;
        read.outcome.report(session_.prompter);
        return false;
    }
    // The new read number makes onBatch and onReadFailed ignore any earlier read still streaming.
    read_ = reader_->start(*read);
    expected_ = 0;
    lastReadFailed_ = false;
    focusTarget_ = focus;
    // The query is captured by value: mainSql_ changes only when the first batch arrives, so a
    // failed read leaves the register on its old query, and reload() repeats that old one.
    onFirstBatch_ = [this, query, then = std::move(onFirstBatch)] {
        mainSql_ = query;
        if (then)
            then();
    };
    // Until the first screen is up; the rest arrives while the person works.
    if (!waitCursor_)
        waitCursor_ = std::make_unique<WaitCursor>();
    // The count shows the loading text with an expected total of 0 until the first batch gives the
    // real one.
    countRefresh();
    return true;
}

void TRegisterTab::onBatch(const StreamedBatch& batch) {
    if (batch.read != read_)
        return;
    expected_ = batch.expected;
    // Rows present before an appended batch, so that aimFocus scans only the new rows; 0 on a
    // first batch, whose rows replace the old ones.
    const int before = batch.first ? 0 : garageCount();
    {
        // Changing the model moves the current index; marking the move as the tab's own keeps the
        // focus target.
        const QScopedValueRollback<bool> quiet(movingCursor_, true);
        if (batch.first) {
            // New rows, nothing selected: a bulk command goes only to garages picked now.
            model_->beginRead(batch.rows);
            grid_->widenToContentOnce();
        } else {
            model_->appendRead(batch.rows);
        }
    }
    if (batch.first) {
        waitCursor_.reset();
        // exchange empties onFirstBatch_ before running it, so it runs once, and aimFocus below
        // then finds it empty and may place the cursor.
        if (const auto then = std::exchange(onFirstBatch_, nullptr))
            then();
    }
    aimFocus(before, batch.last);
    if (batch.last) {
        const QScopedValueRollback<bool> quiet(movingCursor_, true);
        model_->endRead();
    }
    // finishKeyboardSearch clears keyboardSearch_, so the search ends on the first batch that
    // arrives; complete says whether that batch was also the last.
    if (keyboardSearch_)
        finishKeyboardSearch(batch.last);
    countRefresh();
    if (batch.last)
        emit readEnded(true);
}

void TRegisterTab::onReadFailed(int read, const fb::DbError& error, int /*rowsSoFar*/) {
    if (read != read_)
        return;
    lastReadFailed_ = true;
    waitCursor_.reset();
    onFirstBatch_ = nullptr;  // no rows came: the query in force stays as it was
    keyboardSearch_ = nullptr;
    focusTarget_.reset();
    if (model_->reading()) {
        // The rows read so far stay, in the order asked for.
        const QScopedValueRollback<bool> quiet(movingCursor_, true);
        model_->endRead();
    }
    countRefresh();
    // The failure is reported after the count is refreshed, so the status bar already shows the
    // rows that stay.
    databaseFailure(error).report(session_.prompter);
    emit readEnded(false);
}

void TRegisterTab::focusRowQuietly(int row) {
    const QScopedValueRollback<bool> quiet(movingCursor_, true);
    focusRow(row);
}

// A Row target waits while a read is incomplete and the row has not come; a Garage target is
// looked for only among rows from fromRow on. A complete read with no rows drops a Row target
// without moving the cursor.
void TRegisterTab::aimFocus(int fromRow, bool complete) {
    if (!focusTarget_ || onFirstBatch_)
        return;  // no target, or the rows shown are still the old read's
    const int count = garageCount();
    if (focusTarget_->kind == FocusTarget::Kind::Row) {
        // Example: target row 40; a first batch of 25 rows returns and keeps the target; if the
        // read ends with 30 rows, the cursor goes to row 29.
        if (focusTarget_->value < count)
            focusRowQuietly(focusTarget_->value);
        else if (complete && count > 0)
            focusRowQuietly(count - 1);
        else if (!complete)
            return;
    } else {
        int found = -1;
        for (int row = fromRow; row < count && found < 0; ++row)
            if (model_->kodAt(row) == focusTarget_->value)
                found = row;
        if (found >= 0) {
            focusRowQuietly(found);
        } else if (!complete) {
            // Until the garage comes, the first screen has its cursor on the first row.
            if (grid_->focusedRow() < 0 && count > 0)
                focusRowQuietly(0);
            return;
        }
    }
    // Reaching here means the target was placed, or was given up on when the read ended.
    focusTarget_.reset();
}

bool TRegisterTab::loading() const {
    return reader_->running();
}

bool TRegisterTab::waitUntilLoaded() {
    // With no read running, the result is at once: true unless the last read failed.
    if (!loading())
        return !lastReadFailed_;
    const WaitCursor wait;
    // Shown at once: it tells why the command has not run yet.
    QProgressDialog dialog(QStringLiteral("Чтение списка гаражей..."), QStringLiteral("Отмена"), 0,
                           qMax(expected_, 1), window());
    dialog.setWindowTitle(QStringLiteral("Подождите"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0);
    // Clamped, since the rows already read can outnumber an earlier expected total.
    dialog.setValue(qMin(garageCount(), dialog.maximum()));
    QEventLoop loop;
    connect(this, &TRegisterTab::readEnded, &loop, &QEventLoop::quit);
    connect(&dialog, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    // Each batch widens the maximum to the rows read so far when more came than expected.
    connect(reader_, &StreamedReader::batchRead, &dialog, [&dialog](const StreamedBatch& b) {
        dialog.setMaximum(qMax(b.expected, b.readSoFar));
        dialog.setValue(b.readSoFar);
    });
    // The local loop keeps the batches arriving while the caller waits; readEnded or Cancel ends
    // it.
    loop.exec();
    // After Cancel the read runs on, and the result is false.
    return !loading() && !lastReadFailed_;
}

bool TRegisterTab::reload() {
    return openQuery(mainSql_);
}

void TRegisterTab::countRefresh() {
    // While a read runs, the text gives the rows so far against the expected total.
    countLabel_->setText(loading() ? loadingCountText(garageCount(), expected_)
                                   : garageCountText(garageCount()));
}

int TRegisterTab::garageCount() const {
    return model_->rowCount();
}

Spot TRegisterTab::spot() const {
    return session_.spot;
}

void TRegisterTab::setSpot(Spot spot) {
    session_.spot = spot;
    {
        // Both buttons follow the mode with their signals blocked.
        const QSignalBlocker b1(units_), b2(currency_);
        units_->setChecked(spot == SpotUnits);
        currency_->setChecked(spot != SpotUnits);
    }
    // Example: with the cursor on row 57 the reopened register returns to row 57, or to its last
    // row when fewer than 58 rows arrive; with no cursor, to row 0.
    openQuery(mainSql_, {FocusTarget::Kind::Row, qMax(0, grid_->focusedRow())});
}

void TRegisterTab::onDisplayModeClicked() {
    const Spot spot = units_->isChecked() ? SpotUnits : SpotCurrency;
    setSpot(spot);
}

void TRegisterTab::setDebtColumnsVisible(const QVariantMap& settRow) {
    const auto& columns = registerColumns();
    for (int c = 0; c < int(columns.size()); ++c)
        grid_->setColumnShown(c, registerColumnShown(columns[c], settRow));
}

void TRegisterTab::fillFilters() {
    const Result<RegisterFilterNames> names = loadRegisterFilters(session_);
    if (!names) {
        names.outcome.report(session_.prompter);
        return;
    }
    for (auto [combo, list] :
         {std::pair{vidStr_, &names->buildingTypes}, std::pair{lgota_, &names->benefits}}) {
        combo->clear();
        combo->addItems(*list);
        combo->setCurrentIndex(-1);
        combo->clearEditText();
    }
}

void TRegisterTab::selectAll() {
    // Selects only when every row has arrived and the read did not fail; after Cancel the
    // selection stays as it was.
    if (waitUntilLoaded())
        grid_->selectAll();
}

void TRegisterTab::clearSelection() {
    grid_->clearSelection();
}

QList<int> TRegisterTab::selectedKods() const {
    QList<int> kods;
    // Rows for which kodAt gives nothing are skipped, so the list can be shorter than the
    // selection.
    for (int row : grid_->selectedRows())
        if (const auto kod = model_->kodAt(row))
            kods.append(*kod);
    return kods;
}

std::optional<int> TRegisterTab::focusedKod() const {
    const int row = grid_->focusedRow();
    return row >= 0 ? model_->kodAt(row) : std::nullopt;
}

bool TRegisterTab::focusRow(int row) {
    return grid_->focusRow(row);
}

const RowSet& TRegisterTab::rows() const {
    return model_->rows();
}

bool TRegisterTab::focusGarage(int kod) {
    // True even while the read runs, though the garage may never come; aimFocus first scans the
    // rows already there.
    if (loading()) {
        // The read brings the garage later, or has brought it already.
        focusTarget_ = FocusTarget{FocusTarget::Kind::Garage, kod};
        aimFocus(0, false);
        return true;
    }
    // Once the read is over, the garage is looked up among the rows shown, and the result is false
    // when it is not among them.
    const int row = model_->rowOfKod(kod);
    return row >= 0 && focusRow(row);
}

RegisterCriteria TRegisterTab::criteria() const {
    RegisterCriteria c;
    c.numGar = numGar_->text();
    c.vidStr = vidStr_->currentText();
    c.owner = owner_->text();
    c.lgota = lgota_->currentText();
    c.card = card_->text();
    c.gosNom = gosNom_->text();
    c.debtors = debtors_->isChecked();
    c.noResponsible = noResponsible_->isChecked();
    return c;
}

void TRegisterTab::clearCriteria() {
    for (QLineEdit* e : {numGar_, owner_, card_, gosNom_})
        e->clear();
    for (QComboBox* c : {vidStr_, lgota_}) {
        c->setCurrentIndex(-1);
        c->clearEditText();
    }
    debtors_->setChecked(false);
    noResponsible_->setChecked(false);
}

bool TRegisterTab::search() {
    const std::optional<RegisterSearchPlan> plan = registerSearchPlan(criteria());
    if (!plan)
        return false;  // nothing to search for: the register keeps its query and rows
    // Returns openQuery's result, true once the read has started; the empty target is row 0. The
    // reset button shows only when the new rows arrive.
    return openQuery(plan->query, {}, plan->fillSql, [this] { resetButton_->setVisible(true); });
}

void TRegisterTab::searchFromKeyboard(QLineEdit* box) {
    // Set before the search, since a failed openQuery clears it.
    keyboardSearch_ = box;
    if (!search())
        keyboardSearch_ = nullptr;  // nothing to search for: the person goes on typing
}

void TRegisterTab::finishKeyboardSearch(bool complete) {
    QLineEdit* box = std::exchange(keyboardSearch_, nullptr);
    if (garageCount() == 0)
        return;  // nothing was found: the person goes on typing
    // Found rows: the cursor goes to the first row before the grid or the card takes over.
    focusRowQuietly(0);
    // The garage number and the owner's name lead straight to the one garage they name.
    const bool opensCard = box == numGar_ || box == owner_;
    // Example: "12" typed in "№ гаража" and a complete read with one row opens that card; two
    // rows, or a first batch that is not the last, leave the focus in the grid.
    if (!(opensCard && complete && garageCount() == 1)) {
        grid_->setFocus(Qt::OtherFocusReason);
        return;
    }
    editFocused();
    // The box keeps the focus with its text selected, so the next number typed once the
    // card is closed replaces this one.
    box->selectAll();
}

void TRegisterTab::showEvent(QShowEvent* event) {
    RegisterFace::showEvent(event);
    // The program starts with the cursor in "№ гаража": the usual first thing is a number.
    if (!shownOnce_)
        numGar_->setFocus(Qt::OtherFocusReason);
    shownOnce_ = true;
}

void TRegisterTab::resetSearch() {
    // Criteria and the button change once the whole register brings its first rows.
    openQuery(registerResetQuery(), {}, {}, [this] {
        clearCriteria();
        resetButton_->setVisible(false);
    });
}

void TRegisterTab::deleteFocusedGarage() {
    // With no garages shown, no key is passed, whatever row is focused.
    const Change result =
        ::deleteFocusedGarage(session_, garageCount() > 0 ? focusedKod() : std::nullopt);
    result.outcome.report(session_.prompter);
    // The register is reread only when a garage was actually deleted.
    if (result.changed)
        reload();
}

void TRegisterTab::refresh() {
    reload();
    // Sent as soon as the read has been asked for, not when its rows arrive.
    emit refreshed();
}

void TRegisterTab::bulkCharge() {
    const Outcome check = checkBulkCharge(session_.prv, int(selectedKods().size()));
    // The check weighs the rights and the number of selected garages; any message stops the menu
    // from opening.
    if (check.hasMessage()) {
        check.report(session_.prompter);
        return;
    }
    bulkMenu_->popup(QCursor::pos());
}

void TRegisterTab::setWideCommand(const QString& objectName, std::function<void()> handler) {
    auto* button = findChild<QPushButton*>(objectName);
    // An unknown name is ignored; each call adds another connection, so two calls on one button
    // run both handlers.
    if (!button)
        return;
    button->setEnabled(true);
    connect(button, &QPushButton::clicked, this, [handler = std::move(handler)] { handler(); });
}

void TRegisterTab::setBulkChargeItemEnabled(BulkItem item, bool enabled) {
    // QList::value gives nullptr out of range, so an item outside the six actions changes nothing;
    // BulkDues + 2 is the third action.
    if (QAction* a = bulkActions_.value(int(item) - BulkDues))
        a->setEnabled(enabled);
}

void TRegisterTab::showTotalArea() {
    totalArea(session_).report(session_.prompter);
}

void TRegisterTab::onHeaderClicked(int section) {
    // False for a column that does not sort; the header mark stays as it was.
    if (!model_->headerClicked(section))
        return;
    const RegisterSort::Direction d = model_->sortDirection(section);
    // The clicked column may have no direction left, and then no section shows a mark.
    if (d == RegisterSort::Direction::None)
        grid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    else
        grid_->horizontalHeader()->setSortIndicator(section, d == RegisterSort::Direction::Ascending
                                                                 ? Qt::AscendingOrder
                                                                 : Qt::DescendingOrder);
}

void TRegisterTab::editFocused() {
    // With no focused garage, no card is asked for.
    if (const auto kod = focusedKod())
        emit editGarageRequested(*kod);
}
