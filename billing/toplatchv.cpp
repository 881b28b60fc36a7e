/*
 * A payment dialog, either for a new payment of a charge or for viewing a stored one. The
 * new-payment constructor fills the boxes from the proposal and keeps remaining and offered for
 * save. The overpayment link, when shown, puts the offered amount into "Сумма". save collects the
 * boxes, gets the cash answer from askCashPayment and calls acceptPayment. The view constructor
 * fills the boxes read-only and never saves.
 */
#include "billing/toplatchv.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include "billing/billing_widgets.h"
#include "core/session.h"
#include "data/formatting.h"
#include "ui/captioned.h"
#include "ui/card_page.h"
#include "ui/date_box.h"
#include "ui/numeric_edit.h"
#include "ui/plain_inputs.h"

TOplatCHV::TOplatCHV(Session& session, int kodNach, const PaymentProposal& proposal,
                     QWidget* parent)
    : RecordDialog(session, QString::fromUtf8(kPaymentCaption), parent),
      kodNach_(kodNach),
      remaining_(proposal.remaining) {
    build(proposal.charge);
    datPl_->setDate(proposal.date);
    summa_->setText(proposal.summa);
    // Without a link, offered_ stays 0 and the link stays hidden.
    if (proposal.link) {
        offered_ = proposal.link->offered;
        link_->setText(proposal.link->text);
        link_->show();
    }
    // The card page it is opened from prints the payment's receipt order.
    if (auto* page = qobject_cast<CardPage*>(parent))
        offerAcceptAndPrint(page->paymentPrinter());
}

TOplatCHV::TOplatCHV(Session& session, const PaymentView& view, QWidget* parent)
    : RecordDialog(session, QString::fromUtf8(kPaymentCaption), parent) {
    build(view.charge);
    numKv_->setText(view.numKv);
    datPl_->setDate(view.datPl.date());
    summa_->setText(view.summa);
    prim_->setText(view.prim);
    for (QLineEdit* e : {numKv_, summa_, prim_})
        e->setReadOnly(true);
    datPl_->setEnabled(false);
    setViewOnly(true);
}

void TOplatCHV::build(const QString& charge) {
    setObjectName(QStringLiteral("TOplatCHV"));

    // A text that reads as a link; a button underneath, so Tab and Space reach it too.
    link_ = new QPushButton;
    link_->setObjectName(QStringLiteral("lnkOverpayment"));
    link_->setFlat(true);
    link_->setAutoDefault(false);
    link_->setCursor(Qt::PointingHandCursor);
    link_->setStyleSheet(
        QStringLiteral("QPushButton { color: #0000cc; text-decoration: underline; border: none; "
                       "text-align: left; padding: 2px; }"));
    // Hidden until the new-payment constructor has an offer to show.
    link_->hide();
    connect(link_, &QPushButton::clicked, this, &TOplatCHV::takeOffered);

    charge_ = new QLineEdit(charge);
    charge_->setObjectName(QStringLiteral("edCharge"));
    charge_->setEnabled(false);
    charge_->setMinimumWidth(380);
    charge_->setCursorPosition(0);

    // Made in the order of the resource payment's boxes, the amount first: the dialog opens
    // with the proposed amount selected, and the next Tab reaches the receipt number.
    summa_ = numberBox(10, "edSumma");
    numKv_ = lineBox(6, "edNumKv");
    datPl_ = dateBox("deDatPl");
    prim_ = lineBox(100, "edPrim");

    body()->addWidget(link_);
    body()->addLayout(captionedForm({{QStringLiteral("Членский взнос"), charge_},
                                     {QStringLiteral("Сумма"), summa_},
                                     {QStringLiteral("№ квитанции"), numKv_},
                                     {QStringLiteral("Дата"), datPl_},
                                     {QStringLiteral("Примечание"), prim_}}));
}

void TOplatCHV::takeOffered() {
    // Formatted the same way asProposed compares it, so accepting this text unchanged pays the
    // full offered figure.
    summa_->setText(plainMoneyText(offered_));
    // Once taken, the offer is hidden; typing afterwards does not bring it back.
    link_->hide();
}

Result<int> TOplatCHV::save() {
    PaymentInput in;
    in.kodNach = kodNach_;
    in.remaining = remaining_;
    in.offered = offered_;
    in.numKv = numKv_->text();
    // The payment date is stored at midnight.
    in.datPl = QDateTime(datPl_->date(), QTime(0, 0));
    in.summa = summa_->text();
    in.prim = prim_->text();
    // No answer means the question was cancelled; with an answer, cash is passed on for
    // acceptPayment to check.
    const std::optional<bool> cash = askCashPayment(session().prompter, in.numKv);
    if (!cash)
        return Result<int>::failed(Outcome::ok());  // cancelled: the dialog stays open
    in.cash = *cash;
    const Result<PaymentSaved> saved = acceptPayment(session(), in);
    if (!saved)
        return Result<int>::failed(saved.outcome);
    // The new payment's kod is returned; the running number in PaymentSaved is not passed on.
    return Result<int>::of(saved->kod);
}
