#include "ui/date_edit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The edit's minimum stands for "no date": it is shown as the special text, a single
// blank. Every real date lies after it.
const QDate kNoDate(1899, 12, 31);

// Keys that move through or leave the form, or would empty the text: they must not bring
// up a date on their own.
bool startsChoosing(const QKeyEvent* key) {
    switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
            return false;
        default:
            return true;
    }
}

}  // namespace

DateEdit::DateEdit(QWidget* parent) : QWidget(parent), defaultDate_(QDate::currentDate()) {
    check_ = new QCheckBox(this);
    check_->setObjectName(QStringLiteral("dateGiven"));
    edit_ = new QDateEdit(this);
    edit_->setObjectName(QStringLiteral("dateEdit"));
    edit_->setCalendarPopup(true);
    edit_->setMinimumDate(kNoDate);
    edit_->setSpecialValueText(QStringLiteral(" "));
    edit_->setDate(kNoDate);

    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(check_);
    l->addWidget(edit_, 1);
    setFocusProxy(edit_);

    edit_->installEventFilter(this);
    if (QLineEdit* text = edit_->findChild<QLineEdit*>())
        text->installEventFilter(this);
    connect(edit_, &QDateEdit::dateChanged, this, &DateEdit::onEditChanged);
    connect(check_, &QCheckBox::clicked, this, [this](bool ticked) {
        if (ticked)
            fillIfEmpty();
        else
            clear();
        check_->setChecked(!isEmpty());  // no default date to fill in: stays clear
    });
}

std::optional<QDate> DateEdit::date() const {
    const QDate d = edit_->date();
    if (d == kNoDate)
        return std::nullopt;
    return d;
}

void DateEdit::setDate(const std::optional<QDate>& date) {
    // The edit reports a change through onEditChanged(); an unchanged date changes nothing.
    edit_->setDate(date && date->isValid() && *date > kNoDate ? *date : kNoDate);
}

void DateEdit::fillIfEmpty() {
    if (isEmpty())
        setDate(defaultDate_);
}

void DateEdit::onEditChanged() {
    check_->setChecked(!isEmpty());
    emit dateChanged();
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            fillIfEmpty();
            break;
        case QEvent::KeyPress:
            if (startsChoosing(static_cast<QKeyEvent*>(event)))
                fillIfEmpty();
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}
