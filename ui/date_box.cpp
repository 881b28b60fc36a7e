#include "ui/date_box.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>

namespace {

const QString kFormat = QStringLiteral("dd.MM.yyyy");
// Digits only, the dots in place; '_' marks what is still to be typed.
const QString kMask = QStringLiteral("99.99.9999;_");
// Where the day and the month begin; the year begins after the second dot.
constexpr int kMonthStart = 3;
constexpr int kYearStart = 6;
// A typed year outside these is a slip of the finger, not a date of this office.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;

int digitCount(const QString& text) {
    int n = 0;
    for (const QChar c : text)
        n += c.isDigit() ? 1 : 0;
    return n;
}

bool isSeparator(const QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString t = key->text();
    return t.size() == 1 && QStringLiteral(".,/-").contains(t);
}

}  // namespace

DateBox::DateBox(QWidget* parent) : QLineEdit(parent) {
    QAction* pick =
        addAction(QIcon::fromTheme(QStringLiteral("view-calendar")), QLineEdit::TrailingPosition);
    pick->setToolTip(QStringLiteral("Календарь"));
    connect(pick, &QAction::triggered, this, &DateBox::openCalendar);
    connect(this, &QLineEdit::textEdited, this, &DateBox::onEdited);
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 36);
    showHeld();
}

void DateBox::setDate(const QDate& date) {
    hold(date.isValid() ? date : QDate());
    showHeld();
}

DateBox::Typed DateBox::typed() const {
    if (digitCount(text()) == 0)
        return Typed::Blank;
    const QDate d = QDate::fromString(text(), kFormat);
    const bool real =
        hasAcceptableInput() && d.isValid() && d.year() >= kFirstYear && d.year() <= kLastYear;
    return real ? Typed::Date : Typed::Unfinished;
}

void DateBox::onEdited() {
    switch (typed()) {
        case Typed::Date:
            hold(QDate::fromString(text(), kFormat));
            markUnfinished(false);
            break;
        case Typed::Blank:
            if (blankAllowed_)
                hold(QDate());
            markUnfinished(!blankAllowed_);
            break;
        case Typed::Unfinished:
            markUnfinished(true);
            break;
    }
}

void DateBox::hold(const QDate& date) {
    if (date == date_)
        return;
    date_ = date;
    emit dateChanged(date_);
}

void DateBox::showHeld() {
    markUnfinished(false);
    // An empty box shows nothing, not the dots, unless someone is typing into it.
    setInputMask(date_.isValid() || hasFocus() ? kMask : QString());
    setText(date_.isValid() ? date_.toString(kFormat) : QString());
}

void DateBox::markUnfinished(bool unfinished) {
    if (unfinished == unfinished_)
        return;
    unfinished_ = unfinished;
    if (!unfinished) {
        setPalette(QPalette());  // back to the window's colours
        return;
    }
    QPalette p = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::Text, Qt::red);
    setPalette(p);
}

// A dot ends the day or the month: one digit typed becomes 0d, and the cursor goes on to
// the next part. Right after a dot that came by itself it changes nothing.
void DateBox::separatorTyped() {
    const int at = cursorPosition();
    if (at == 0 || at == kMonthStart || at >= kYearStart)
        return;
    const int start = at < kMonthStart ? 0 : kMonthStart;
    const QString part = displayText().mid(start, 2);
    if (part.at(0).isDigit() && !part.at(1).isDigit()) {
        setSelection(start, 2);
        insert(QStringLiteral("0") + part.at(0));
        onEdited();
    }
    setCursorPosition(start + 3);
}

void DateBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const Typed t = typed();
            if (t == Typed::Unfinished || (t == Typed::Blank && !blankAllowed_)) {
                // The dialog must not take the date held for the one being typed.
                event->accept();
                QApplication::beep();
                return;
            }
            break;
        }
        case Qt::Key_F4:
            if (event->modifiers() == Qt::NoModifier) {
                openCalendar();
                return;
            }
            break;
        case Qt::Key_Down:
            if (event->modifiers() & Qt::AltModifier) {
                openCalendar();
                return;
            }
            break;
        default:
            if (isSeparator(event)) {
                separatorTyped();
                event->accept();
                return;
            }
            break;
    }
    QLineEdit::keyPressEvent(event);
}

void DateBox::focusInEvent(QFocusEvent* event) {
    if (inputMask().isEmpty()) {  // empty: the dots show where the digits go
        setInputMask(kMask);
        setCursorPosition(0);
    }
    QLineEdit::focusInEvent(event);
    // Come to by anything but the mouse (Tab, the dialog opening with it first), the whole
    // date is selected: what is typed replaces it as a whole, so a stray key leaves an
    // unfinished date (never a different one) behind. A date being typed stays as it is.
    if (event->reason() != Qt::MouseFocusReason && typed() != Typed::Unfinished)
        selectAll();
}

void DateBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The calendar, a message box or another window takes the focus for a moment: what is
    // being typed stays. Anything else ends the typing: the box shows the date it holds.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    showHeld();
}

void DateBox::openCalendar() {
    if (!isEnabled() || isReadOnly())
        return;
    if (!calendar_) {
        calendar_ = new QCalendarWidget(this);
        calendar_->setWindowFlags(Qt::Popup);
        calendar_->setObjectName(QStringLiteral("calendar"));
        auto picked = [this](QDate date) {
            calendar_->hide();
            setDate(date);
            setFocus(Qt::PopupFocusReason);
        };
        connect(calendar_, &QCalendarWidget::clicked, this, picked);
        connect(calendar_, &QCalendarWidget::activated, this, picked);
    }
    const QDate start = calendarStart_.isValid() ? calendarStart_ : QDate::currentDate();
    calendar_->setSelectedDate(date_.isValid() ? date_ : start);
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}
