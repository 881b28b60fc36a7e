/*
 * Shows one resource's readings and payments for a garage card in two grids, each with a button
 * row, above a strip of read-only figures. showGarage loads both lists and the figures. Add and
 * edit go through runDialog, which opens TPokazan or TOplatPok on the data the commands prepared,
 * then reloads the list focused on the saved row and calls changed. changed refreshes the figures
 * and emits debtChanged, and deletions do the same without a dialog. Failures are shown through
 * the session's prompter.
 */
#include "meters/meter_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include "core/session.h"
#include "data/row_set_model.h"
#include "meters/meter_tab.h"
#include "meters/meters_columns.h"
#include "meters/toplatpok.h"
#include "meters/tpokazan.h"
#include "ui/captioned.h"
#include "ui/icon_button.h"
#include "ui/tone_grid.h"
#include "ui/wait.h"

namespace {

// The member pointer lets buttonRow connect each button's click to a slot of the page.
struct Command {
    const char* objectName;
    const char* icon;
    const char* hint;
    void (MeterPage::*run)();
};

// A row of icon buttons below a grid.
QWidget* buttonRow(MeterPage* page, std::initializer_list<Command> commands) {
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (const Command& c : commands) {
        QToolButton* b = iconButton(QLatin1String(c.objectName), QLatin1String(c.icon),
                                    QString::fromUtf8(c.hint), 20);
        // The slots take no arguments, so the bool from clicked is dropped.
        QObject::connect(b, &QToolButton::clicked, page, c.run);
        l->addWidget(b);
    }
    l->addStretch(1);
    return row;
}

QLineEdit* figureBox(QHBoxLayout* l, const QString& caption) {
    // Starts at "0", the same text that showGarage(0) resets it to.
    auto* box = new QLineEdit(QStringLiteral("0"));
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    auto* label = new QLabel(caption);
    label->setBuddy(box);
    nameInput(box, caption);
    l->addWidget(label);
    l->addWidget(box, 1);
    l->addSpacing(12);
    return box;
}

}  // namespace

MeterPage::MeterPage(Session& session, int code, QWidget* parent)
    : CardPage(parent), session_(session), code_(code) {
    setObjectName(QStringLiteral("meterPage%1").arg(code));

    QWidget* readingButtons = buttonRow(
        this,
        {{"btnAddReading", "list-add", "Добавить начисление", &MeterPage::addReading},
         {"btnEditReading", "document-edit", "Редактировать начисление", &MeterPage::editReading},
         {"btnDeleteReading", "edit-delete", "Удалить начисление", &MeterPage::deleteReading}});
    QWidget* paymentButtons = buttonRow(
        this, {{"btnAddPayment", "list-add", "Добавить платёж", &MeterPage::addPayment},
               {"btnEditPayment", "document-edit", "Редактировать платёж", &MeterPage::editPayment},
               {"btnDeletePayment", "edit-delete", "Удалить платёж", &MeterPage::deletePayment}});
    // The receipt of a payment is printed by the documents; until they are installed the
    // button stays disabled.
    auto* receipt = new QPushButton(QIcon::fromTheme(QStringLiteral("document-print")),
                                    QStringLiteral("Вывод квитанции платежа"));
    receipt->setObjectName(QStringLiteral("btnReceipt"));
    receipt->setEnabled(false);
    // Added after buttonRow's stretch, so the receipt button sits at the right end of the payment
    // buttons.
    static_cast<QHBoxLayout*>(paymentButtons->layout())->addWidget(receipt);

    auto* groups = new QHBoxLayout;
    groups->addWidget(
        buildGroup(readingsGroupCaption(code), readings_, readingsModel_, readingButtons), 1);
    groups->addWidget(
        buildGroup(paymentsGroupCaption(code), payments_, paymentsModel_, paymentButtons), 1);
    // Columns are set after buildGroup, because the models only exist once it has run.
    readingsModel_->setColumns(readingColumns());
    paymentsModel_->setColumns(resourcePaymentColumns());
    readings_->setColumnWidths({90, 90, 90, 90});
    payments_->setColumnWidths({90, 70, 100, 100});
    connect(readings_, &QTableView::doubleClicked, this, &MeterPage::editReading);
    connect(payments_, &QTableView::doubleClicked, this, &MeterPage::editPayment);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(groups, 1);
    layout->addWidget(buildFigures());
}

QGroupBox* MeterPage::buildGroup(const QString& caption, ToneGrid*& grid, RowSetModel*& model,
                                 QWidget* buttons) {
    auto* group = new QGroupBox(caption);
    // The grid before the model: it saves its layout while its columns are still there.
    grid = new ToneGrid(group);
    model = new RowSetModel({}, group);
    grid->setModel(model);
    grid->setAccessibleName(caption);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* l = new QVBoxLayout(group);
    l->addWidget(grid, 1);
    l->addWidget(buttons);
    return group;
}

QWidget* MeterPage::buildFigures() {
    auto* strip = new QWidget;
    auto* l = new QHBoxLayout(strip);
    l->setContentsMargins(0, 0, 0, 0);
    pereplata_ = figureBox(l, QStringLiteral("Переплата (ед)"));
    dolg_ = figureBox(l, QStringLiteral("Долг (ед)"));
    last_ = figureBox(l, QStringLiteral("Последнее показание (ед)"));
    return strip;
}

std::optional<int> MeterPage::focusedPayment() const {
    return focusedKod(payments_);
}

void MeterPage::showGarage(int kod) {
    // A key of 0 means no garage: both grids are emptied and the figures reset to "0". shown_ then
    // blocks the add buttons.
    shown_ = kod != 0;
    if (!shown_) {
        readingsModel_->setRowSet(RowSet());
        paymentsModel_->setRowSet(RowSet());
        for (QLineEdit* box : {pereplata_, dolg_, last_})
            box->setText(QStringLiteral("0"));
        return;
    }
    showReadings();
    showPayments();
    refreshFigures();
}

void MeterPage::showRows(ToneGrid* grid, RowSetModel* model, Result<RowSet> rows,
                         std::optional<int> kod) {
    // A failed load is reported and leaves the previous rows in the grid.
    if (!rows) {
        report(rows.outcome);
        return;
    }
    model->setRowSet(std::move(*rows));
    // The first row is focused unless kod is found. With duplicate keys the last match wins, and
    // without kod the loop does not run.
    int row = 0;
    for (int i = 0; kod && i < model->rowCount(); ++i)
        if (model->rowSet().value(i, QStringLiteral("KOD")).toInt() == *kod)
            row = i;
    grid->focusRow(row);
}

void MeterPage::showReadings(std::optional<int> kod) {
    showRows(readings_, readingsModel_, loadReadings(session_, code_), kod);
}

void MeterPage::showPayments(std::optional<int> kod) {
    showRows(payments_, paymentsModel_, loadResourcePayments(session_, code_), kod);
}

void MeterPage::refreshFigures() {
    const Result<MeterFigures> figures = loadMeterFigures(session_, code_);
    if (!figures) {
        report(figures.outcome);
        return;
    }
    pereplata_->setText(figures->pereplata);
    dolg_->setText(figures->dolg);
    last_->setText(figures->last);
}

void MeterPage::changed() {
    refreshFigures();
    emit debtChanged();
}

template <class Window, class Data>
void MeterPage::runDialog(Result<Data> opened, void (MeterPage::*reshow)(std::optional<int>)) {
    if (!opened) {
        report(opened.outcome);
        return;
    }
    Window window(session_, code_, *opened, this);
    if (window.exec() != QDialog::Accepted) {
        refreshFigures();  // closing either way shows the figures as stored now
        return;
    }
    (this->*reshow)(window.savedKod());
    changed();
}

void MeterPage::addReading() {
    // Adding needs a shown garage, since the dialog is bound to the card's garage.
    if (shown_)
        runDialog<TPokazan>(newReading(session_, code_), &MeterPage::showReadings);
}

void MeterPage::editReading() {
    // Editing, by button or double-click, needs a focused row; without one nothing happens.
    if (const auto kod = focusedKod(readings_))
        runDialog<TPokazan>(openReading(session_, code_, *kod), &MeterPage::showReadings);
}

void MeterPage::deleteReading() {
    // The leading :: calls the free command rather than this slot. The key may be empty, the
    // outcome is reported either way, and the list reloads only when something changed.
    const Change change = ::deleteReading(session_, code_, focusedKod(readings_));
    report(change.outcome);
    if (!change.changed)
        return;
    showReadings();
    changed();
}

void MeterPage::addPayment() {
    if (shown_)
        runDialog<TOplatPok>(newResourcePayment(session_, code_), &MeterPage::showPayments);
}

void MeterPage::editPayment() {
    if (const auto kod = focusedKod(payments_))
        runDialog<TOplatPok>(openResourcePayment(session_, code_, *kod), &MeterPage::showPayments);
}

void MeterPage::deletePayment() {
    // As with readings, an empty key is passed to the command, and only a real change reloads the
    // list and the figures.
    const Change change = deleteResourcePayment(session_, code_, focusedKod(payments_));
    report(change.outcome);
    if (!change.changed)
        return;
    showPayments();
    changed();
}

void MeterPage::report(const Outcome& outcome) {
    outcome.report(session_.prompter);
}
