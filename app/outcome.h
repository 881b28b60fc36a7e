#pragma once
#include <QString>
#include "app/prompter.h"

// What a command tells the user when it finishes: nothing, or one message in the box
// of its kind. Logic returns it; widgets show it through their Prompter.
struct Outcome {
    enum class Kind { None, Information, Warning, Error };

    Kind kind = Kind::None;
    QString message;

    static Outcome ok() { return {}; }
    static Outcome information(const QString& text) { return {Kind::Information, text}; }
    static Outcome warning(const QString& text) { return {Kind::Warning, text}; }
    static Outcome error(const QString& text) { return {Kind::Error, text}; }

    bool hasMessage() const { return kind != Kind::None; }
    // Shows the message, if any, in the box of its kind.
    void report(Prompter& prompter) const;
};
