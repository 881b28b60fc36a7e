#pragma once
#include <QObject>

class QLineEdit;

// Keyboard filter for edits that hold a number: typed characters other than the digits 0
// to 9 (and, for decimal numbers, the locale's decimal separator) are swallowed.
// Backspace, keys without text (arrows, Delete, Home, End), Enter, Esc, Tab and the
// standard editing shortcuts pass, so the dialog's default and cancel buttons keep
// working. The keypad's decimal key types the locale's separator whatever the keyboard
// layout gives. Pasted text is not filtered: the command reading the edit refuses it.
class NumericEditFilter : public QObject {
    Q_OBJECT
  public:
    // Decimal numbers, or whole numbers (shares, pass numbers: digits only).
    enum class Kind { Decimal, Whole };

    explicit NumericEditFilter(Kind kind = Kind::Decimal, QObject* parent = nullptr)
        : QObject(parent), kind_(kind) {}

    // Installs a filter owned by the edit.
    static void install(QLineEdit* edit, Kind kind = Kind::Decimal);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Kind kind_;
};

// A box for a decimal number: the keyboard filter above and a limit of maxLength typed
// characters; a number the program shows in it is never cut.
QLineEdit* numberBox(int maxLength, const char* objectName = nullptr);
