/*
 * Implements the scripted prompter and desktop shell. Every prompter call appends a Shown entry in
 * call order. Yes/no questions draw from the answers queue, and file dialogs draw from fileNames.
 * An empty queue makes the call return false or an empty name and increments the unanswered count.
 * clear resets only what was recorded; queued answers stay for later questions.
 */
#include "scripted_seams.h"

void ScriptedPrompter::information(const QString& text) {
    shown_.append({Kind::Information, text});
}

void ScriptedPrompter::warning(const QString& text) {
    shown_.append({Kind::Warning, text});
}

void ScriptedPrompter::error(const QString& text) {
    shown_.append({Kind::Error, text});
}

void ScriptedPrompter::documentSaved(const QString& path) {
    shown_.append({Kind::Saved, path});
}

bool ScriptedPrompter::confirm(const QString& text, Buttons buttons) {
    shown_.append({Kind::Confirm, text, buttons});
    return answer();
}

bool ScriptedPrompter::confirmIrreversible(const QString& text) {
    // Recorded as a Confirm with defaultNo set, so a test can tell it from a plain confirmation.
    shown_.append({Kind::Confirm, text, Buttons::YesNo, true});
    return answer();
}

bool ScriptedPrompter::answer() {
    if (answers.isEmpty()) {
        ++unanswered_;
        return false;
    }
    return answers.dequeue();
}

bool ScriptedPrompter::choose(const QString& text, const QString& first, const QString& second) {
    // Uses the same answers queue as confirm, so answers are consumed strictly in the order
    // questions arrive, whatever their kind.
    shown_.append({Kind::Choose, text + u'\n' + first + u'\n' + second});
    if (answers.isEmpty()) {
        ++unanswered_;
        return false;
    }
    return answers.dequeue();
}

QString ScriptedPrompter::openFileName(const QString& title, const QString& /*filter*/,
                                       const QString& /*directory*/) {
    shown_.append({Kind::OpenFile, title});
    if (fileNames.isEmpty()) {
        ++unanswered_;
        return {};
    }
    return fileNames.dequeue();
}

QStringList ScriptedPrompter::texts() const {
    QStringList all;
    for (const Shown& s : shown_)
        all.append(s.text);
    return all;
}

// The answers and fileNames queues are kept.
void ScriptedPrompter::clear() {
    shown_.clear();
    unanswered_ = 0;
}

bool ScriptedDesktopShell::open(const QString& pathOrUrl) {
    // The path is recorded even when succeed is false.
    opened.append(pathOrUrl);
    return succeed;
}
