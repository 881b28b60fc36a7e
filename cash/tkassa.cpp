/*
 * Builds the cash operation dialog, loads a KassaInput into its widgets and reads one back for
 * saveCashOperation. The payer field is shown only for income: both the income radio's toggled
 * signal and load call showPayerForFlow. The purpose list comes from the form and stays editable.
 * save passes the stored operation's kod, or the failure, back to RecordDialog.
 */
#include "cash/tkassa.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include "ui/captioned.h"
#include "ui/date_box.h"
#include "ui/numeric_edit.h"
#include "ui/plain_inputs.h"
#include "ui/typed_length.h"

namespace {

// A length-limited line box, centred for short figures such as the receipt number.
QLineEdit* edit(const char* objectName, int maxLength, bool centred = false) {
    QLineEdit* e = lineBox(maxLength, objectName);
    if (centred)
        e->setAlignment(Qt::AlignCenter);
    return e;
}

// Two radio buttons side by side in a group captioned with their question.
QGroupBox* choice(const QString& caption, QRadioButton* first, QRadioButton* second) {
    auto* box = new QGroupBox(caption);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(6, 2, 6, 4);
    l->addWidget(first);
    l->addWidget(second);
    // The group keeps each pair exclusive on its own, so choosing a kind never clears the flow.
    auto* group = new QButtonGroup(box);
    group->addButton(first);
    group->addButton(second);
    return box;
}

QRadioButton* radio(const char* objectName, const char* text) {
    auto* r = new QRadioButton(QString::fromUtf8(text));
    r->setObjectName(QLatin1String(objectName));
    return r;
}

}  // namespace

TKassa::TKassa(Session& session, const KassaForm& form, QWidget* parent)
    : RecordDialog(session, QString::fromUtf8(kCashOperationCaption), parent) {
    setObjectName(QStringLiteral("TKassa"));
    // Removes the minimise, maximise and context help buttons from the title bar.
    setWindowFlags(windowFlags() &
                   ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));

    cash_ = radio("rbCash", "Наличная");
    nonCash_ = radio("rbNonCash", "Безналичная");
    income_ = radio("rbIncome", "Приход");
    expense_ = radio("rbExpense", "Расход");
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(choice(QStringLiteral("Вид операции"), cash_, nonCash_));
    kinds->addWidget(choice(QStringLiteral("Тип операции"), income_, expense_));
    body()->addLayout(kinds);
    // Connected before load, so checking income there already updates the payer box.
    connect(income_, &QRadioButton::toggled, this, &TKassa::showPayerForFlow);

    date_ = dateBox("dtDate");
    numKv_ = edit("edNumKv", 6, true);
    summa_ = numberBox(10, "edSumma");
    summa_->setAlignment(Qt::AlignCenter);
    auto* figures = new QHBoxLayout;
    figures->addWidget(captioned(QStringLiteral("Дата"), date_, 110));
    figures->addWidget(captioned(QStringLiteral("Номер"), numKv_, 70));
    figures->addWidget(captioned(QStringLiteral("Сумма"), summa_, 100));
    body()->addLayout(figures);

    ktoopl_ = edit("edKtoopl", 50);
    payerBox_ = captioned(QStringLiteral("Оплатил"), ktoopl_, 360);
    body()->addWidget(payerBox_);

    naz_ = new QComboBox;
    naz_->setObjectName(QStringLiteral("cbNaz"));
    naz_->setEditable(true);
    naz_->setInsertPolicy(QComboBox::NoInsert);
    // The purpose stored is the text as typed: no completion into a longer name.
    naz_->setCompleter(nullptr);
    limitTyping(naz_->lineEdit(), 100);
    naz_->addItems(form.purposes);
    // No item is chosen, so the purpose stays empty until load puts the form's text in.
    naz_->setCurrentIndex(-1);
    body()->addWidget(captioned(QStringLiteral("Назначение"), naz_, 360));
    prim_ = edit("edPrim", 100);
    body()->addWidget(captioned(QStringLiteral("Примечание"), prim_, 360));

    load(form.input);
    summa_->setFocus();
}

void TKassa::load(const KassaInput& in) {
    kod_ = in.kod;
    (in.nonCash ? nonCash_ : cash_)->setChecked(true);
    (in.expense ? expense_ : income_)->setChecked(true);
    date_->setDate(in.date);
    numKv_->setText(in.numKv);
    summa_->setText(in.summa);
    ktoopl_->setText(in.ktoopl);
    naz_->setEditText(in.naz);
    prim_->setText(in.prim);
    // Needed as well as the toggled signal: checking expense never toggles income, which starts
    // unchecked, so the payer box would otherwise stay shown.
    showPayerForFlow();
}

void TKassa::showPayerForFlow() {
    payerBox_->setVisible(income_->isChecked());
}

bool TKassa::payerShown() const {
    // isHidden reflects setVisible even before the dialog is shown, while isVisible would be false
    // until then.
    return !payerBox_->isHidden();
}

KassaInput TKassa::input() const {
    KassaInput in;
    in.kod = kod_;
    in.nonCash = nonCash_->isChecked();
    in.expense = expense_->isChecked();
    in.date = date_->date();
    in.numKv = numKv_->text();
    in.summa = summa_->text();
    // The payer is read even while its box is hidden.
    in.ktoopl = ktoopl_->text();
    in.naz = naz_->currentText();
    in.prim = prim_->text();
    return in;
}

Result<int> TKassa::save() {
    // Only the kod of what was stored goes back; a refusal passes on its own outcome, for instance
    // one that names a field.
    const Result<KassaSaved> saved = saveCashOperation(session(), input());
    if (!saved)
        return Result<int>::failed(saved.outcome);
    return Result<int>::of(saved->kod);
}
