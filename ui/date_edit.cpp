#include "ui/date_edit.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include "ui/date_box.h"

DateEdit::DateEdit(QWidget* parent) : QWidget(parent) {
    check_ = new QCheckBox(this);
    check_->setObjectName(QStringLiteral("dateGiven"));
    // One Tab stop for the date: it is typed into the box, and emptying the text clears it.
    check_->setFocusPolicy(Qt::ClickFocus);
    edit_ = new DateBox(this);
    edit_->setObjectName(QStringLiteral("dateEdit"));
    edit_->setBlankAllowed(true);
    setDefaultDate(QDate::currentDate());

    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(check_);
    l->addWidget(edit_, 1);
    setFocusProxy(edit_);

    edit_->installEventFilter(this);
    connect(edit_, &DateBox::dateChanged, this, &DateEdit::onEditChanged);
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
    if (!d.isValid())
        return std::nullopt;
    return d;
}

void DateEdit::setDate(const std::optional<QDate>& date) {
    // The box reports a change through onEditChanged(); an unchanged date changes nothing.
    edit_->setDate(date ? *date : QDate());
}

void DateEdit::setDefaultDate(const QDate& date) {
    defaultDate_ = date;
    edit_->setCalendarStart(date);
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
    // A click on the empty box shows a date to start from (the convention of blank dates);
    // keys type the date themselves.
    if (watched == edit_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        fillIfEmpty();
    return QWidget::eventFilter(watched, event);
}
