/*
 * Dialog that gathers what a change of a garage's owner needs: the contract's city, price and
 * grounds of ownership, and the new owner's personal, work and share details. input() collects
 * every field into a TransferInput each time it is called. The two print buttons pass that input
 * to printContract for a sale or a gift contract, and the accept button passes it to
 * acceptTransfer. printed_ links the two paths: once a print has been tried, adding the owner no
 * longer asks for confirmation. On a refusal the dialog stays open and focuses the refused input.
 */
#include "documents/tper.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include "core/clock.h"
#include "core/prompter.h"
#include "core/session.h"
#include "ui/captioned.h"
#include "ui/date_box.h"
#include "ui/dialog_buttons.h"
#include "ui/focus_input.h"
#include "ui/plain_inputs.h"
#include "ui/wait.h"

namespace {

// Fixed wording placed between inputs. Word wrap is off, so each piece keeps its one-line width in
// the grid.
QLabel* wording(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(false);
    return label;
}

// An edit that has no row label beside it, so its caption is given through nameInput instead.
QLineEdit* freeText(const QString& caption) {
    auto* edit = new QLineEdit;
    nameInput(edit, caption);
    return edit;
}

}  // namespace

TPer::TPer(Session& session, const TransferDialog& dialog, QWidget* parent)
    : QDialog(parent), session_(session), sellerKod_(dialog.sellerKod) {
    setWindowTitle(QStringLiteral("Информация для переоформления"));
    // The dialog is not deleted when it closes, so its members such as addedKod_ remain after exec
    // returns.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildContract(dialog));
    layout->addWidget(buildOwner(dialog));

    // The accept button's action is addOwner. addOwner calls accept itself only once
    // acceptTransfer succeeds, so a refusal keeps the dialog open.
    const DialogButtons buttons =
        makeDialogButtons(this, QStringLiteral("Добавить нового владельца и закрыть"),
                          QStringLiteral("Отмена"), [this] { addOwner(); });
    auto* sale = new QPushButton(QStringLiteral("Печать ДКП"));
    sale->setObjectName(QStringLiteral("btnPrintSale"));
    // Without autoDefault these buttons do not become the default button when focused, so Enter in
    // a field does not start printing.
    sale->setAutoDefault(false);
    auto* gift = new QPushButton(QStringLiteral("Печать дог. дарения"));
    gift->setObjectName(QStringLiteral("btnPrintGift"));
    gift->setAutoDefault(false);
    connect(sale, &QPushButton::clicked, this, [this] { print(Contract::Sale); });
    connect(gift, &QPushButton::clicked, this, [this] { print(Contract::Gift); });
    // Assumes the button row's layout is a QHBoxLayout. Inserting at 0 twice leaves the order
    // sale, gift, then the row's own buttons.
    auto* row = static_cast<QHBoxLayout*>(buttons.row->layout());
    row->insertWidget(0, gift);
    row->insertWidget(0, sale);
    layout->addWidget(buttons.row);
}

QWidget* TPer::buildContract(const TransferDialog& dialog) {
    auto* box = new QGroupBox(QStringLiteral("Информация для договора"));
    auto* v = new QVBoxLayout(box);
    auto* form = new QFormLayout;
    auto* seller = new QLineEdit(dialog.sellerFio);
    seller->setReadOnly(true);
    addCaptionedRow(form, QStringLiteral("Продавец (Даритель)"), seller);
    form->addRow(QString(),
                 wording(QStringLiteral("Другого владельца можно выбрать в таблице Владельцы")));
    city_ = new QLineEdit;
    city_->setMaxLength(100);
    addCaptionedRow(form, QStringLiteral("Город"), city_);
    price_ = new QLineEdit;
    price_->setMaxLength(100);
    addCaptionedRow(form, QStringLiteral("Сумма продажи"), price_);
    v->addLayout(form);

    // The grounds of ownership sit in the sentence the contract prints.
    const QString captions[6] = {
        QStringLiteral("Основание права собственности"), QStringLiteral("Дата свидетельства"),
        QStringLiteral("Серия свидетельства"),           QStringLiteral("Номер свидетельства"),
        QStringLiteral("Дата записи в реестре"),         QStringLiteral("Номер записи в реестре")};
    // grounds_ and captions are both six long. Index k of each lines up with in.grounds[k] in
    // input().
    for (size_t k = 0; k < grounds_.size(); ++k)
        grounds_[k] = freeText(captions[k]);
    // The edits are laid among fixed words in four columns, so the form follows the order of the
    // printed sentence.
    auto* sentence = new QGridLayout;
    int r = 0;
    sentence->addWidget(
        wording(QStringLiteral("Гараж принадлежит Продавцу по праву собственности на основании:")),
        r, 0, 1, 4);
    sentence->addWidget(grounds_[0], ++r, 0, 1, 4);
    sentence->addWidget(
        wording(QStringLiteral(
            "что подтверждается Свидетельством о государственной регистрации права")),
        ++r, 0, 1, 4);
    ++r;
    sentence->addWidget(wording(QStringLiteral("от")), r, 0);
    sentence->addWidget(grounds_[1], r, 1);
    sentence->addWidget(wording(QStringLiteral("года,")), r, 2);
    ++r;
    sentence->addWidget(wording(QStringLiteral("серия")), r, 0);
    sentence->addWidget(grounds_[2], r, 1);
    sentence->addWidget(wording(QStringLiteral("номер")), r, 2);
    sentence->addWidget(grounds_[3], r, 3);
    sentence->addWidget(wording(QStringLiteral("согласно которому в Едином государственном")), ++r,
                        0, 1, 4);
    sentence->addWidget(
        wording(QStringLiteral("реестре прав на недвижимое имущество и сделок с ним")), ++r, 0, 1,
        4);
    ++r;
    sentence->addWidget(grounds_[4], r, 0, 1, 2);
    sentence->addWidget(wording(QStringLiteral("года сделана запись регистрации")), r, 2, 1, 2);
    ++r;
    sentence->addWidget(wording(QStringLiteral("№")), r, 0);
    sentence->addWidget(grounds_[5], r, 1, 1, 3);
    // Columns 1 and 3, which hold edits, take the extra width, while the wording columns keep
    // their natural size.
    sentence->setColumnStretch(1, 1);
    sentence->setColumnStretch(3, 1);
    v->addLayout(sentence);
    return box;
}

QWidget* TPer::buildOwner(const TransferDialog& dialog) {
    using O = OwnerInput;
    // Today's date from the session clock is the initial value of both date inputs on this side.
    const QDate today = session_.clock.today();
    auto* box = new QGroupBox(QStringLiteral("Новый владелец"));
    auto* columns = new QHBoxLayout(box);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    // bound_ creates each edit with its maximum length and ties it to an OwnerInput member.
    // bound_.store in input() copies the values back.
    addCaptionedRow(left, QStringLiteral("ИНН"), bound_.text(&O::inn, 20));
    addCaptionedRow(left, QStringLiteral("ФИО"), bound_.text(&O::fio, 50));
    addCaptionedRow(left, QStringLiteral("Адрес"), bound_.text(&O::adres, 100));
    addCaptionedRow(left, QStringLiteral("Домашний тел."), bound_.text(&O::telDom, 100));
    addCaptionedRow(left, QStringLiteral("Контактный тел."), bound_.text(&O::telKon, 100));
    addCaptionedRow(left, QStringLiteral("Рабочий тел."), bound_.text(&O::telRab, 100));
    addCaptionedRow(left, QStringLiteral("Email"), bound_.text(&O::email, 100));
    addCaptionedRow(left, QStringLiteral("№ паспорта"), bound_.text(&O::numPas, 15));
    addCaptionedRow(left, QStringLiteral("Дата выдачи"), bound_.date(&O::pasVyd, today));
    addCaptionedRow(left, QStringLiteral("Паспорт выдан"), bound_.text(&O::pasVydKem, 100));

    addCaptionedRow(right, QStringLiteral("Личный № паспорта"), bound_.text(&O::lNumPas, 20));
    addCaptionedRow(right, QStringLiteral("Вид льготы"),
                    bound_.names(&O::lgota, 50, dialog.benefits));
    addCaptionedRow(right, QStringLiteral("Место работы"), bound_.text(&O::rabota, 50));
    addCaptionedRow(right, QStringLiteral("Должность"), bound_.text(&O::dolzn, 25));
    addCaptionedRow(right, QStringLiteral("Адрес места работы"), bound_.text(&O::adresRab, 50));
    auto* shares = new QWidget;
    auto* sharesRow = new QHBoxLayout(shares);
    sharesRow->setContentsMargins(0, 0, 0, 0);
    QLineEdit* dola1 = bound_.text(&O::dola1, 9);
    QLineEdit* dola2 = bound_.text(&O::dola2, 9);
    // The share edits sit beside plain labels rather than in captioned rows, so they are named
    // here.
    nameInput(dola1, QStringLiteral("Числитель"));
    nameInput(dola2, QStringLiteral("Знаменатель"));
    sharesRow->addWidget(new QLabel(QStringLiteral("Числитель")));
    sharesRow->addWidget(dola1);
    sharesRow->addWidget(new QLabel(QStringLiteral("Знаменатель")));
    sharesRow->addWidget(dola2);
    right->addRow(QStringLiteral("Долевое участие"), shares);
    // otv_ and datPr_ are not bound. input() writes their values into the owner itself.
    otv_ = new QCheckBox(QStringLiteral("Ответственный за уплату начислений"));
    right->addRow(QString(), otv_);
    datPr_ = dateBox(nullptr, today);
    addCaptionedRow(right, QStringLiteral("Дата приобретения"), datPr_);
    addCaptionedRow(right, QStringLiteral("Способ приобретения"),
                    bound_.names(&O::sposPr, 50, dialog.ways));
    return box;
}

TransferInput TPer::input() const {
    TransferInput in;
    in.sellerKod = sellerKod_;
    in.city = city_->text();
    in.price = price_->text();
    for (size_t k = 0; k < grounds_.size(); ++k)
        in.grounds[k] = grounds_[k]->text();
    bound_.store(in.owner);
    // These are set after bound_.store, so the owner carries the values shown by these two
    // widgets.
    in.owner.otv = otv_->isChecked();
    in.owner.datPr = datPr_->date();
    return in;
}

void TPer::print(Contract contract) {
    // The wait cursor lives only inside the lambda, so it is gone before the outcome is reported.
    const Outcome printedOutcome = [&] {
        const WaitCursor wait;
        return printContract(session_, contract, input());
    }();
    // Set whether or not printing succeeded, so a later addOwner skips the confirmation question.
    printed_ = true;
    printedOutcome.report(session_.prompter);
    focusRefusedInput(this, printedOutcome);
}

void TPer::addOwner() {
    // If nothing was printed, the user must confirm adding the owner. Declining returns and leaves
    // the dialog open.
    if (!printed_ && !session_.prompter.confirm(QString::fromUtf8(kNotPrintedQuestion)))
        return;
    const Result<int> added = acceptTransfer(session_, input());
    if (!added) {
        added.outcome.report(session_.prompter);
        focusRefusedInput(this, added.outcome);
        return;
    }
    // The new record's code is kept in addedKod_ before accept closes the dialog.
    addedKod_ = *added;
    accept();
}
