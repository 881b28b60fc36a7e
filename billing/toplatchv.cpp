#include "billing/toplatchv.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include "core/prompter.h"
#include "core/session.h"
#include "data/formatting.h"
#include "ui/captioned.h"
#include "ui/numeric_edit.h"

TOplatCHV::TOplatCHV(Session& session, int kodNach, const PaymentProposal& proposal,
                     QWidget* parent)
    : RecordDialog(session, QString::fromUtf8(kPaymentCaption), parent),
      kodNach_(kodNach),
      remaining_(proposal.remaining) {
    build(proposal.charge);
    datPl_->setDate(proposal.date);
    summa_->setText(proposal.summa);
    if (proposal.link) {
        offered_ = proposal.link->offered;
        link_->setText(proposal.link->text);
        link_->show();
    }
    summa_->setFocus();
    summa_->selectAll();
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
    link_->hide();
    connect(link_, &QPushButton::clicked, this, &TOplatCHV::takeOffered);

    charge_ = new QLineEdit(charge);
    charge_->setObjectName(QStringLiteral("edCharge"));
    charge_->setEnabled(false);
    charge_->setMinimumWidth(380);
    charge_->setCursorPosition(0);

    numKv_ = new QLineEdit;
    numKv_->setObjectName(QStringLiteral("edNumKv"));
    numKv_->setMaxLength(6);
    datPl_ = new QDateEdit;
    datPl_->setObjectName(QStringLiteral("deDatPl"));
    datPl_->setCalendarPopup(true);
    datPl_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    summa_ = new QLineEdit;
    summa_->setObjectName(QStringLiteral("edSumma"));
    summa_->setMaxLength(10);
    NumericEditFilter::install(summa_, NumericEditFilter::Kind::Decimal);
    prim_ = new QLineEdit;
    prim_->setObjectName(QStringLiteral("edPrim"));
    prim_->setMaxLength(100);

    auto* form = new QFormLayout;
    addCaptionedRow(form, QStringLiteral("Членский взнос"), charge_);
    addCaptionedRow(form, QStringLiteral("№ квитанции"), numKv_);
    addCaptionedRow(form, QStringLiteral("Дата"), datPl_);
    addCaptionedRow(form, QStringLiteral("Сумма"), summa_);
    addCaptionedRow(form, QStringLiteral("Примечание"), prim_);
    body()->addWidget(link_);
    body()->addLayout(form);
}

void TOplatCHV::takeOffered() {
    summa_->setText(decimalText(offered_));
    link_->hide();
}

Result<int> TOplatCHV::save() {
    PaymentInput in;
    in.kodNach = kodNach_;
    in.remaining = remaining_;
    in.numKv = numKv_->text();
    in.datPl = QDateTime(datPl_->date(), QTime(0, 0));
    in.summa = summa_->text();
    in.prim = prim_->text();
    if (needsCashQuestion(in)) {
        // Cancel: nothing is stored and the dialog stays as it is.
        if (!session().prompter.confirm(QString::fromUtf8(kNoReceiptQuestion),
                                        Prompter::Buttons::OkCancel))
            return Result<int>::failed({});
        in.cash = true;
    }
    const Result<PaymentSaved> saved = acceptPayment(session(), in);
    if (!saved)
        return Result<int>::failed(saved.outcome);
    return Result<int>::of(saved->kod);
}
