/*
 * Builds the owner dialog in two columns, personal details and ownership details, with
 * InputBinding tying most controls to OwnerInput members. The constructor registers each field
 * through bound_ and calls bound_.load(values_) only after all of them exist, so every bound
 * control is filled in one step. save copies values_, lets bound_.store overwrite the bound
 * members and sets the responsibility flag by hand, since that checkbox is not bound. It then
 * passes the result to acceptOwner.
 */
#include "card/tvlad.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <utility>
#include "core/clock.h"
#include "core/session.h"
#include "ui/captioned.h"
#include "ui/numeric_edit.h"

TVlad::TVlad(Session& session, const OwnerDialog& dialog, QWidget* parent)
    : RecordDialog(session, QStringLiteral("Информация о владельце"), parent),
      values_(dialog.values) {
    setObjectName(QStringLiteral("TVlad"));
    // Today's date is read once and given to each date field bound below as its default.
    const QDate today = session.clock.today();
    using O = OwnerInput;

    auto* person = new QFormLayout;
    addCaptionedRow(person, "ФИО", bound_.text(&O::fio, 50));
    addCaptionedRow(person, "ИНН", bound_.text(&O::inn, 20));
    addCaptionedRow(person, "Дата рождения", bound_.date(&O::birthday, today));
    addCaptionedRow(person, "Адрес", bound_.text(&O::adres, 100));
    addCaptionedRow(person, "Домашний тел.", bound_.text(&O::telDom, 100));
    addCaptionedRow(person, "Контактный тел.", bound_.text(&O::telKon, 100));
    addCaptionedRow(person, "Рабочий тел.", bound_.text(&O::telRab, 100));
    addCaptionedRow(person, "Email", bound_.text(&O::email, 100));
    addCaptionedRow(person, "№ паспорта", bound_.text(&O::numPas, 15));
    addCaptionedRow(person, "Дата выдачи", bound_.date(&O::pasVyd, today));
    addCaptionedRow(person, "Паспорт выдан", bound_.text(&O::pasVydKem, 100));
    addCaptionedRow(person, "Личный № паспорта", bound_.text(&O::lNumPas, 20));
    addCaptionedRow(person, "Место работы", bound_.text(&O::rabota, 50));
    addCaptionedRow(person, "Должность", bound_.text(&O::dolzn, 25));
    addCaptionedRow(person, "Адрес места работы", bound_.text(&O::adresRab, 50));

    auto* ownership = new QFormLayout;
    addCaptionedRow(ownership, "Вид льготы", bound_.names(&O::lgota, 50, dialog.benefits));
    addCaptionedRow(ownership, "№ удостоверения", bound_.text(&O::numLgot, 20));

    auto* shares = new QGroupBox(QStringLiteral("Долевое участие"));
    auto* shareForm = new QFormLayout(shares);
    // The share numerator and denominator are each bound as text of up to 9 characters, limited to
    // whole numbers, and put in their own captioned row inside the group box.
    for (auto [caption, member] :
         {std::pair{"Числитель", &O::dola1}, std::pair{"Знаменатель", &O::dola2}}) {
        QLineEdit* e = bound_.text(member, 9);
        NumericEditFilter::install(e, NumericEditFilter::Kind::Whole);
        addCaptionedRow(shareForm, caption, e);
    }
    ownership->addRow(shares);

    // The responsibility flag does not go through bound_, so it is set here from values_ and read
    // back by hand in save.
    otv_ = new QCheckBox(QStringLiteral("Ответственный за уплату начислений"));
    otv_->setObjectName(QStringLiteral("chkOtv"));
    otv_->setChecked(values_.otv);
    ownership->addRow(otv_);
    addCaptionedRow(ownership, "Дата приобретения", bound_.date(&O::datPr, today));
    addCaptionedRow(ownership, "Способ приобретения", bound_.names(&O::sposPr, 50, dialog.ways));
    addCaptionedRow(ownership, "Дата отчуждения", bound_.date(&O::datOt, today));
    addCaptionedRow(ownership, "Способ отчуждения", bound_.names(&O::sposOt, 50, dialog.ways));

    // Names and addresses are long: room for them without scrolling.
    for (QFormLayout* form : {person, ownership})
        for (int row = 0; row < form->rowCount(); ++row)
            if (QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole))
                if (QWidget* w = field->widget(); w && !qobject_cast<QGroupBox*>(w))
                    w->setMinimumWidth(form == person ? 340 : 260);

    // Personal details take three parts of the width and ownership details two, with a 12-pixel
    // gap between them.
    auto* columns = new QHBoxLayout;
    columns->addLayout(person, 3);
    columns->addSpacing(12);
    columns->addLayout(ownership, 2);
    body()->addLayout(columns);

    // Loading runs after every binding is registered, so each bound control receives its stored
    // value.
    bound_.load(values_);
    setViewOnly(!dialog.canAccept);
}

Result<int> TVlad::save() {
    OwnerInput in = values_;
    bound_.store(in);
    in.otv = otv_->isChecked();
    return acceptOwner(session(), in);
}
