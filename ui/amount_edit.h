#pragma once
#include <QLineEdit>
#include <optional>

// A box for an amount of money or units that keeps its value exactly: without the focus it
// shows the value with thousands grouping and two decimals ("1 234,50"); with the focus, the
// value in full for editing. Typing takes digits and the locale's decimal separator only.
// A value set by the program is kept as given, so a stored amount shown and saved again
// comes back unchanged however many decimals it has.
class AmountEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit AmountEdit(QWidget* parent = nullptr);

    // Nothing when the text typed (or pasted) is not a number; an empty box holds 0.
    std::optional<double> value() const { return value_; }
    // Shows v; does not signal valueEdited.
    void setValue(double v);

  signals:
    // The person changed the value by typing.
    void valueEdited();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void onTextEdited(const QString& text);
    void showValue();

    std::optional<double> value_ = 0.0;
};
