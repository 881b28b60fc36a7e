#pragma once
#include <QDate>
#include <QWidget>
#include <optional>

class QCheckBox;
class DateBox;

// A date that may stay empty: a check box and a date box (see date_box.h). Empty, the box
// is clear and the date box shows nothing. A date typed in full or picked ticks the box;
// clicking the empty date box or ticking the box brings up the default date (today unless
// told otherwise); clearing the box, or emptying the text, leaves no date. Moving through
// the form never makes up a date. The date box is the focus proxy, so the caption given to
// this widget names both parts (see nameInput()).
class DateEdit : public QWidget {
    Q_OBJECT
  public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The date shown, or nothing when empty.
    std::optional<QDate> date() const;
    // An empty optional or an invalid date empties the edit.
    void setDate(const std::optional<QDate>& date);
    void clear() { setDate(std::nullopt); }
    bool isEmpty() const { return !date().has_value(); }

    // What the edit starts from when the person begins to choose; pass the session
    // clock's today where the window has one.
    void setDefaultDate(const QDate& date);
    QDate defaultDate() const { return defaultDate_; }

    QCheckBox* checkBox() const { return check_; }
    DateBox* dateBox() const { return edit_; }

  signals:
    void dateChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fillIfEmpty();
    void onEditChanged();

    QCheckBox* check_ = nullptr;
    DateBox* edit_ = nullptr;
    QDate defaultDate_;
};
