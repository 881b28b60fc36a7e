/*
 * Builds the card tab that lists the garage's charges beside the payments of the focused charge,
 * with the overpayment and debt boxes beneath. Its buttons, double clicks and the Insert key go to
 * the dues commands. Each command checks or asks through those commands and opens TNach or
 * TOplatCHV when a dialog is needed. After a save it calls afterChange, which reloads the charges,
 * then the payments of the charge under the cursor, then the balance, and emits debtChanged.
 * Moving the charge cursor by hand reloads the payments, except while loading_ is set during a
 * replacement.
 */
#include "billing/dues_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include "billing/billing_columns.h"
#include "billing/billing_widgets.h"
#include "billing/charge_commands.h"
#include "billing/dues_tab.h"
#include "billing/payment_commands.h"
#include "billing/tnach.h"
#include "billing/toplatchv.h"
#include "core/session.h"
#include "data/row_set_model.h"
#include "ui/captioned.h"
#include "ui/icon_button.h"
#include "ui/tone_grid.h"

namespace {

constexpr char kReceiptHint[] = "Вывод квитанции платежа";

// Lays the tool buttons left to right, 2 pixels apart, with a stretch after them so they stay at
// the left edge.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons) {
    auto* l = new QHBoxLayout;
    l->setSpacing(2);
    for (QWidget* b : buttons)
        l->addWidget(b);
    l->addStretch();
    return l;
}

}  // namespace

DuesPage::DuesPage(Session& session, QWidget* parent) : CardPage(parent), session_(session) {
    setObjectName(QStringLiteral("DuesPage"));
    auto* lists = new QHBoxLayout;
    // Stretch factors 3 and 2 give the charges three fifths of the width and the payments two
    // fifths.
    lists->addWidget(buildCharges(), 3);
    lists->addWidget(buildPayments(), 2);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(lists, 1);
    l->addWidget(buildBalance());

    // The keyboard's way to the payment button, wherever the focus is on the tab.
    auto* insert = new QShortcut(QKeySequence(Qt::Key_Insert), this);
    // WidgetWithChildrenShortcut makes Insert fire only while the focus is on this page or one of
    // its children.
    insert->setContext(Qt::WidgetWithChildrenShortcut);
    connect(insert, &QShortcut::activated, this, &DuesPage::addPayment);
}

QGroupBox* DuesPage::buildCharges() {
    const QString caption = QStringLiteral("Начисления");
    charges_ = columnGrid("gridCharges", caption, chargeColumns(), this);
    charges_->setSelectionMode(QAbstractItemView::SingleSelection);
    chargeModel_ = gridModel(charges_);
    // Each row's colour comes from chargeTone over the row set; the column argument is ignored.
    chargeModel_->setToneOf([](const RowSet& rows, int row, int) { return chargeTone(rows, row); });
    connect(charges_, &QTableView::doubleClicked, this, &DuesPage::editCharge);
    // While reloadCharges replaces the rows this is skipped, since reloadCharges loads the
    // payments itself once the cursor is placed.
    connect(charges_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!loading_)
            reloadPayments();
    });

    QToolButton* add = iconButton("btnAddCharge", "list-add", "Добавить начисление", 16);
    QToolButton* edit =
        iconButton("btnEditCharge", "document-edit", "Редактировать начисление", 16);
    QToolButton* remove =
        iconButton("btnDeleteCharge", "edit-delete", "Удалить начисление и платежи", 16);
    connect(add, &QToolButton::clicked, this, &DuesPage::addCharge);
    connect(edit, &QToolButton::clicked, this, &DuesPage::editCharge);
    connect(remove, &QToolButton::clicked, this, &DuesPage::deleteCharge);

    auto* box = new QGroupBox(caption);
    auto* l = new QVBoxLayout(box);
    l->addWidget(charges_, 1);
    l->addLayout(buttonRow({add, edit, remove}));
    return box;
}

QGroupBox* DuesPage::buildPayments() {
    const QString caption = QStringLiteral("Платежи");
    payments_ = columnGrid("gridPayments", caption, paymentColumns(), this);
    payments_->setSelectionMode(QAbstractItemView::SingleSelection);
    paymentModel_ = gridModel(payments_);
    connect(payments_, &QTableView::doubleClicked, this, &DuesPage::viewPayment);

    QToolButton* add =
        iconButton("btnAddPayment", "list-add", "Добавить платёж для выбранного начисления", 16);
    QToolButton* remove = iconButton("btnDeletePayment", "edit-delete", "Удалить платёж", 16);
    connect(add, &QToolButton::clicked, this, &DuesPage::addPayment);
    connect(remove, &QToolButton::clicked, this, &DuesPage::deletePayment);

    // Documents produce the receipt; until they are wired the button waits, disabled.
    receipt_ = new QPushButton(QIcon::fromTheme(QStringLiteral("document-print")),
                               QStringLiteral("Квитанция"));
    receipt_->setObjectName(QStringLiteral("btnReceipt"));
    receipt_->setToolTip(QString::fromUtf8(kReceiptHint));
    receipt_->setAccessibleName(QString::fromUtf8(kReceiptHint));
    receipt_->setAutoDefault(false);
    receipt_->setEnabled(false);

    auto* buttons = buttonRow({add, remove});
    buttons->addWidget(receipt_);
    auto* box = new QGroupBox(caption);
    auto* l = new QVBoxLayout(box);
    l->addWidget(payments_, 1);
    l->addLayout(buttons);
    return box;
}

QWidget* DuesPage::buildBalance() {
    auto* strip = new QWidget;
    auto* l = new QHBoxLayout(strip);
    l->setContentsMargins(0, 0, 0, 0);
    // One pass per box: each is created holding 0, read-only and right-aligned, and stored through
    // the member pointer in the tuple, so pereplata_ and dolg_ are set here.
    for (auto [caption, box, name] : {std::tuple{"Переплата", &pereplata_, "edPereplata"},
                                      std::tuple{"Долг", &dolg_, "edDolg"}}) {
        *box = new QLineEdit(QStringLiteral("0"));
        (*box)->setObjectName(QLatin1String(name));
        (*box)->setReadOnly(true);
        (*box)->setAlignment(Qt::AlignRight);
        l->addWidget(captioned(QString::fromUtf8(caption), *box, 120));
    }
    l->addStretch();
    return strip;
}

void DuesPage::showGarage(int kod) {
    kod_ = kod;
    // Zero means no garage: both grids are emptied and the balance boxes keep what they showed.
    if (kod_ == 0) {
        chargeModel_->setRowSet(RowSet());
        paymentModel_->setRowSet(RowSet());
        return;
    }
    reloadCharges(kOldestUnpaid);
    charges_->setFocus(Qt::OtherFocusReason);
}

void DuesPage::reloadCharges(int focusRow) {
    Result<QList<ChargeLine>> lines = loadChargeLines(session_);
    if (lines) {
        // oldestUnpaidRow gives −1 when nothing is owed; qMax turns that into the first row.
        if (focusRow == kOldestUnpaid)
            focusRow = qMax(0, oldestUnpaidRow(*lines));
        loading_ = true;
        chargeModel_->setRowSet(chargeRowSet(*lines));
        charges_->focusNearestRow(focusRow);
        loading_ = false;
    }
    // The outcome is reported even after success, and payments and balance are reloaded even when
    // the charges failed to load.
    report(lines.outcome);
    reloadPayments();
    refreshBalance();
}

void DuesPage::reloadPayments(int focusRow) {
    // With no charge under the cursor, as with an empty grid, the payments grid is emptied without
    // reading.
    const std::optional<int> charge = focusedCharge();
    if (!charge) {
        paymentModel_->setRowSet(RowSet());
        return;
    }
    Result<RowSet> rows = loadPayments(session_, *charge);
    if (rows) {
        paymentModel_->setRowSet(std::move(*rows));
        payments_->focusNearestRow(focusRow);
    }
    report(rows.outcome);
}

void DuesPage::refreshBalance() {
    const Result<DuesBalance> balance = loadDuesBalance(session_);
    report(balance.outcome);
    // On failure the boxes and perChv_ keep their previous values.
    if (!balance)
        return;
    pereplata_->setText(balance->pereplata);
    dolg_->setText(balance->dolg);
    perChv_ = balance->perChv;
}

void DuesPage::afterChange(int focusRow) {
    reloadCharges(focusRow);
    emit debtChanged();
}

std::optional<int> DuesPage::focusedCharge() const {
    return focusedKod(charges_);
}

std::optional<int> DuesPage::focusedPayment() const {
    return focusedKod(payments_);
}

void DuesPage::report(const Outcome& outcome) {
    outcome.report(session_.prompter);
}

void DuesPage::addCharge() {
    const Outcome refused = checkDuesEdit(session_);
    if (refused.hasMessage())
        return report(refused);
    const Result<ChargeDialog> opened = newCharge(session_);
    if (!opened)
        return report(opened.outcome);
    TNach dialog(session_, *opened, this);
    // purposesChanged is emitted whether the dialog was saved or cancelled; a cancel reloads only
    // the balance boxes, not the grids.
    const bool saved = dialog.exec() == QDialog::Accepted;
    emit purposesChanged();
    if (saved)
        afterChange(0);  // newest first: the new charge is the first row
    else
        refreshBalance();
}

void DuesPage::editCharge() {
    const std::optional<int> charge = focusedCharge();
    if (!charge)
        return;
    // The row number is taken before the dialog, so after a save the reload puts the cursor back
    // at the same position.
    const int row = charges_->focusedRow();
    const Result<ChargeDialog> opened = openCharge(session_, *charge);
    if (!opened)
        return report(opened.outcome);
    TNach dialog(session_, *opened, this);
    const bool saved = dialog.exec() == QDialog::Accepted;
    emit purposesChanged();
    if (saved)
        afterChange(row);
    else
        refreshBalance();
}

void DuesPage::deleteCharge() {
    // deleteChargeWithPayments checks the right, the focused charge and the answer. The grids are
    // reloaded only when something was removed, with the cursor going to the row nearest to where
    // the charge was.
    const Change change = deleteChargeWithPayments(session_, focusedCharge());
    report(change.outcome);
    if (change.changed)
        afterChange(charges_->focusedRow());
}

void DuesPage::addPayment() {
    // The right is checked before the focused charge, so a user without it is told so even with
    // nothing focused.
    const Outcome refused = checkDuesEdit(session_);
    if (refused.hasMessage())
        return report(refused);
    const std::optional<int> charge = focusedCharge();
    if (!charge)
        return;
    const Result<PaymentProposal> proposal = proposePayment(session_, *charge);
    if (!proposal)
        return report(proposal.outcome);
    TOplatCHV dialog(session_, *charge, *proposal, this);  // prints through the page
    if (dialog.exec() == QDialog::Accepted)
        afterChange(charges_->focusedRow());
    else
        refreshBalance();
}

void DuesPage::viewPayment() {
    const std::optional<int> charge = focusedCharge();
    const std::optional<int> payment = focusedPayment();
    if (!charge || !payment)
        return;
    // The payment dialog opens on the stored payment for viewing; nothing is reloaded after it
    // closes.
    const Result<PaymentView> view = openPayment(session_, *charge, *payment);
    if (!view)
        return report(view.outcome);
    TOplatCHV dialog(session_, *view, this);
    dialog.exec();
}

void DuesPage::deletePayment() {
    // Taken before the reload, since afterChange reloads the payments with the cursor on the first
    // row; the second reload puts it back near the removed payment.
    const int paymentRow = payments_->focusedRow();
    const Change change = ::deletePayment(session_, focusedPayment());
    report(change.outcome);
    if (!change.changed)
        return;
    afterChange(charges_->focusedRow());
    reloadPayments(paymentRow);
}
