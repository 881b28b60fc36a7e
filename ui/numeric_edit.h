#pragma once
#include <QObject>

class QLineEdit;

// Keyboard filter for edits that hold a decimal number: typed characters other than the
// digits 0 to 9 and the locale's decimal separator are swallowed. Backspace, keys without
// text (arrows, Delete, Home, End), Enter, Esc, Tab and the standard editing shortcuts pass,
// so the dialog's default and cancel buttons keep working. The keypad's decimal key types
// the locale's separator whatever the keyboard layout gives.
class NumericEditFilter : public QObject {
    Q_OBJECT
  public:
    explicit NumericEditFilter(QObject* parent = nullptr) : QObject(parent) {}

    // Installs a filter owned by the edit.
    static void install(QLineEdit* edit);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
