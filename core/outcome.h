#pragma once
#include <QString>
#include <optional>
#include <utility>
#include "core/prompter.h"

// What a command tells the user when it finishes: nothing, or one message in the box
// of its kind, and the document it saved, if any. Logic returns it; widgets show it
// through their Prompter.
struct Outcome {
    enum class Kind { None, Information, Warning, Error };

    Kind kind = Kind::None;
    QString message;
    // A document saved and opened: a line of the main window names it, no box.
    QString savedFile = {};
    // A refused value: the caption of the input it came from, for the window to focus.
    QString field = {};

    static Outcome ok() { return {}; }
    static Outcome information(const QString& text) { return {Kind::Information, text, {}}; }
    static Outcome warning(const QString& text) { return {Kind::Warning, text, {}}; }
    static Outcome error(const QString& text) { return {Kind::Error, text, {}}; }
    static Outcome saved(const QString& path) { return {Kind::None, {}, path}; }

    // A box to show (a saved document alone is no message).
    bool hasMessage() const { return kind != Kind::None; }
    // Names the saved document, if any, then shows the message, if any, in the box of its
    // kind.
    void report(Prompter& prompter) const;
};

// A value, or the outcome that explains why there is none. A command that reads something
// for a window returns this; a successful one may still carry a message to show.
template <class T>
struct Result {
    std::optional<T> value;
    Outcome outcome;

    static Result of(T v, Outcome message = {}) { return {std::move(v), std::move(message)}; }
    static Result failed(Outcome why) { return {std::nullopt, std::move(why)}; }

    bool ok() const { return value.has_value(); }
    explicit operator bool() const { return ok(); }
    T& operator*() { return *value; }
    const T& operator*() const { return *value; }
    T* operator->() { return &*value; }
    const T* operator->() const { return &*value; }
};
