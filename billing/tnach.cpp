/*
 * The charge dialog in single-garage or bulk mode. build lays out the method buttons, amount, due
 * date, purpose and method description, then shows the stored method and amount. Clicking a method
 * rewrites the caption and description and replaces the amount with that method's default. save
 * reads the controls into a ChargeInput and sends it to acceptCharge, or in bulk mode to saveBulk.
 * saveBulk filters garages, confirms, runs with progress, drops the garages done, and keeps the
 * dialog open with the rest when the run stops early.
 */
#include "billing/tnach.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include "billing/billing_widgets.h"
#include "billing/charge_again.h"
#include "core/clock.h"
#include "core/session.h"
#include "ui/captioned.h"
#include "ui/date_box.h"
#include "ui/numeric_edit.h"
#include "ui/plain_inputs.h"
#include "ui/typed_length.h"
#include "ui/wait.h"

namespace {

// kMethods and kMethodNames run parallel with methods_ by index. showMethod picks the button at
// the method's value less one, so this order is taken to follow the enum's values from one.
constexpr ChargeMethod kMethods[] = {ChargeMethod::Fixed, ChargeMethod::PerSquareMetre,
                                     ChargeMethod::PerStandardArea};
const char* const kMethodNames[] = {"rbFixed", "rbPerMetre", "rbPerStandard"};

}  // namespace

// Single mode leaves bulk_ empty and tab_ null, so save goes straight to acceptCharge.
TNach::TNach(Session& session, const ChargeDialog& dialog, QWidget* parent)
    : RecordDialog(session, QString::fromUtf8(kChargeCaption), parent), values_(dialog.values) {
    build(dialog);
}

// The caption counts the selected garages; saveBulk recounts it after a partial run.
TNach::TNach(Session& session, const ChargeDialog& dialog, const BulkSelection& selection,
             RegisterFace* tab, QWidget* parent)
    : RecordDialog(session, bulkChargeCaption(int(selection.garages.size())), parent),
      values_(dialog.values),
      bulk_(selection),
      tab_(tab) {
    build(dialog);
}

void TNach::build(const ChargeDialog& dialog) {
    setObjectName(QStringLiteral("TNach"));

    auto* methodsBox = new QGroupBox(QStringLiteral("Метод начисления"));
    auto* methodsLayout = new QVBoxLayout(methodsBox);
    for (size_t i = 0; i < methods_.size(); ++i) {
        methods_[i] = new QRadioButton(chargeMethodButton(kMethods[i]));
        methods_[i]->setObjectName(QLatin1String(kMethodNames[i]));
        methodsLayout->addWidget(methods_[i]);
        connect(methods_[i], &QRadioButton::clicked, this,
                [this, method = kMethods[i]] { chooseMethod(method); });
    }

    amount_ = numberBox(10, "edAmount");
    amountBox_ = captioned(QString(), amount_, 160);

    srok_ = dateBox("deSrok");
    // A charge stored without a due date shows today until one is chosen.
    srok_->setDate(values_.srok.isValid() ? values_.srok.date() : session().clock.today());

    nazn_ = new QComboBox;
    nazn_->setObjectName(QStringLiteral("cbNazn"));
    nazn_->setEditable(true);
    nazn_->setInsertPolicy(QComboBox::NoInsert);
    nazn_->setCompleter(nullptr);  // the purpose stored is the text as typed
    limitTyping(nazn_->lineEdit(), kChargePurposeLength);
    nazn_->addItems(dialog.purposes);
    // No item is chosen, yet the stored purpose is shown as text even when it is not in the
    // directory list.
    nazn_->setCurrentIndex(-1);
    nazn_->setEditText(values_.nazn);
    nazn_->setMinimumWidth(280);

    memo_ = new QPlainTextEdit;
    memo_->setObjectName(QStringLiteral("memoMethod"));
    memo_->setReadOnly(true);
    memo_->setMinimumSize(440, 150);

    auto* top = new QHBoxLayout;
    top->addWidget(methodsBox, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(amountBox_);
    right->addWidget(captioned(QStringLiteral("Срок платежа"), srok_));
    right->addStretch();
    top->addLayout(right);
    body()->addLayout(top);
    body()->addWidget(captioned(QStringLiteral("Назначение"), nazn_));
    body()->addWidget(captioned(QStringLiteral("Подробнее о выбранном методе начисления"), memo_));

    // showMethod rather than chooseMethod, so the stored amount set next is not replaced by the
    // method's default.
    showMethod(values_.method);
    amount_->setText(values_.amount);
    // When the charge cannot be accepted, the dialog only shows it.
    setViewOnly(!dialog.canAccept);
    amount_->setFocus();
}

void TNach::showMethod(ChargeMethod method) {
    values_.method = method;
    methods_[size_t(method) - 1]->setChecked(true);
    const QString caption = chargeAmountCaption(method);
    amountBox_->setTitle(caption);
    nameInput(amount_, caption);
    memo_->setPlainText(chargeMethodDescription(method));
}

// The default amount overwrites whatever was typed; when it cannot be read, the message is
// reported and the amount is cleared.
void TNach::chooseMethod(ChargeMethod method) {
    showMethod(method);
    const Result<QString> offered = chargeMethodDefault(session(), method);
    offered.outcome.report(session().prompter);
    amount_->setText(offered ? *offered : QString());
}

ChargeInput TNach::input() const {
    ChargeInput in = values_;
    in.amount = amount_->text();
    // The due date is kept at midnight; only the date part is chosen.
    in.srok = QDateTime(srok_->date(), QTime(0, 0));
    in.nazn = nazn_->currentText();
    return in;
}

Result<int> TNach::save() {
    const ChargeInput in = input();
    return bulk_ ? saveBulk(in) : acceptCharge(session(), in);
}

Result<int> TNach::saveBulk(const ChargeInput& in) {
    // Garages that already hold this charge are charged again only when the person says so;
    // those skipped leave the run.
    const Result<QList<int>> chosen = garagesToCharge(session(), in, bulk_->garages);
    if (!chosen)
        return Result<int>::failed(chosen.outcome);
    // A blank purpose is named by the dialog's caption in the confirmation.
    const QString what = in.nazn.trimmed().isEmpty() ? QString::fromUtf8(kChargeCaption) : in.nazn;
    if (!confirmBulkCharge(session().prompter, int(chosen->size()), what, in.srok.date()))
        return Result<int>::failed(Outcome::ok());  // nothing charged: the dialog stays open
    // With 10 garages selected and 3 already holding the charge and skipped, 7 are chosen and
    // alreadyCharged is 3.
    const int alreadyCharged = int(bulk_->garages.size() - chosen->size());
    // Narrowed before the run, so dropDone below and a later "Принять" work on the chosen garages
    // only.
    bulk_->garages = *chosen;
    BulkCharge run;
    {
        // The progress window is scoped so it closes before the register reloads and any message
        // is shown.
        DialogProgress progress(this, windowTitle(), DialogProgress::Cancel::Allowed);
        run = acceptBulkCharge(session(), in, bulk_->garages, progress);
    }
    run.skippedCharged = alreadyCharged;
    // Whatever stopped the run, the garages charged are done: a second "Принять" takes
    // only the rest.
    bulk_->dropDone(run.charged);
    // The register reloads only when some garage was charged or one failed.
    if (tab_ && (run.charged > 0 || run.failedGarage))
        reloadAfterBulk(*tab_, *bulk_, run.failedGarage);
    // Success only when the run ended without a message and no garage is left; the summary is then
    // reported as information.
    if (!run.outcome.hasMessage() && bulk_->garages.isEmpty())
        return Result<int>::of(run.charged, Outcome::information(bulkSummary(run)));
    // Otherwise the title counts the garages still pending, and the dialog stays open.
    setWindowTitle(bulkChargeCaption(int(bulk_->garages.size())));
    return Result<int>::failed(run.outcome);  // stopped by the person: nothing to say
}
