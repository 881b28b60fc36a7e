#include "ui/typed_length.h"

#include <QLineEdit>
#include <QValidator>
#include <algorithm>

namespace {

class TypedLength : public QValidator {
  public:
    TypedLength(QLineEdit* edit, int maxLength)
        : QValidator(edit), edit_(edit), maxLength_(maxLength) {}

    State validate(QString& input, int&) const override {
        // setText() clears the undo history before the new text is validated, while every
        // change a person makes is recorded in it first: an empty history is the program.
        if (!edit_->isUndoAvailable()) {
            programLength_ = int(input.size());
            return Acceptable;
        }
        if (input.size() <= maxLength_) {
            programLength_ = 0;  // the program's long text is gone: the plain limit holds
            return Acceptable;
        }
        return input.size() <= programLength_ ? Acceptable : Invalid;
    }

  private:
    QLineEdit* edit_;
    int maxLength_;
    mutable int programLength_ = 0;
};

}  // namespace

void limitTyping(QLineEdit* edit, int maxLength) {
    edit->setValidator(new TypedLength(edit, maxLength));
}
