#pragma once
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>
#include "ui/date_edit.h"
#include "ui/typed_length.h"

// The controls of a window tied to the members of the input struct its command takes,
// written once: load() fills the controls from the struct, store() reads them back. Text
// boxes, name drop-downs (free text offered from a directory, no completion into the first
// match) and dates that may stay empty. A box's length limit holds for typing only: a
// stored value loads whole.
template <class Input>
class InputBinding {
  public:
    QLineEdit* text(QString Input::*member, int maxLength) {
        auto* e = new QLineEdit;
        limitTyping(e, maxLength);
        texts_.push_back({e, member});
        return e;
    }

    QComboBox* names(QString Input::*member, int maxLength, const QStringList& names) {
        auto* c = new QComboBox;
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        // The name stored is the text as typed: no completion into a longer name.
        c->setCompleter(nullptr);
        limitTyping(c->lineEdit(), maxLength);
        c->addItems(names);
        c->setCurrentIndex(-1);
        names_.push_back({c, member});
        return c;
    }

    DateEdit* date(std::optional<QDate> Input::*member, const QDate& today) {
        auto* d = new DateEdit;
        d->setDefaultDate(today);
        dates_.push_back({d, member});
        return d;
    }

    void load(const Input& in) const {
        for (const auto& [edit, member] : texts_)
            edit->setText(in.*member);
        for (const auto& [combo, member] : names_)
            combo->setEditText(in.*member);
        for (const auto& [date, member] : dates_)
            date->setDate(in.*member);
    }

    void store(Input& in) const {
        for (const auto& [edit, member] : texts_)
            in.*member = edit->text();
        for (const auto& [combo, member] : names_)
            in.*member = combo->currentText();
        for (const auto& [date, member] : dates_)
            in.*member = date->date();
    }

  private:
    template <class Control, class Member>
    struct Bound {
        Control* control;
        Member Input::*member;
    };
    std::vector<Bound<QLineEdit, QString>> texts_;
    std::vector<Bound<QComboBox, QString>> names_;
    std::vector<Bound<DateEdit, std::optional<QDate>>> dates_;
};
