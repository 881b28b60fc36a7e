#pragma once
#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

// The date input of every window: typed as dd.mm.yyyy (the dots come by themselves; a dot
// after one digit makes it 01), or picked from the calendar (the button at its end, or
// Alt+Down). Tab and Shift+Tab leave it like any text box. The date it holds changes only
// when the text is a whole, real date; while it is not, the text is red, Enter does not
// reach the dialog, and leaving the box shows the date it holds again. Where a date may be
// left out (setBlankAllowed), an emptied box holds no date and, when not being typed into,
// shows nothing at all.
class DateBox : public QLineEdit {
    Q_OBJECT
  public:
    explicit DateBox(QWidget* parent = nullptr);

    // The date held; invalid when there is none.
    QDate date() const { return date_; }
    // An invalid date empties the box.
    void setDate(const QDate& date);

    void setBlankAllowed(bool allowed) { blankAllowed_ = allowed; }
    bool blankAllowed() const { return blankAllowed_; }
    // The month the calendar opens on while the box holds no date (default: today).
    void setCalendarStart(const QDate& date) { calendarStart_ = date; }

    // The calendar, once it has been opened.
    QCalendarWidget* calendar() const { return calendar_; }
    void openCalendar();

  signals:
    // Only when the date held changes, by the person or by setDate().
    void dateChanged(const QDate& date);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    enum class Typed { Date, Blank, Unfinished };
    Typed typed() const;
    void onEdited();
    void hold(const QDate& date);
    void showHeld();
    void markUnfinished(bool unfinished);
    void separatorTyped();

    QDate date_;
    QDate calendarStart_;
    bool blankAllowed_ = false;
    bool unfinished_ = false;
    QCalendarWidget* calendar_ = nullptr;
};
