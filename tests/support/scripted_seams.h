#pragma once
#include "core/clock.h"
#include "core/desktop_shell.h"
#include "core/prompter.h"

#include <QDateTime>
#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <utility>

// A prompter for tests: records every message and question, answers questions and file
// dialogs from queues. An unexpected question (empty queue) is recorded, answered "no"
// and counted in unansweredQuestions so the test can fail on it.
class ScriptedPrompter : public Prompter {
  public:
    enum class Kind { Information, Warning, Error, Confirm, Choose, OpenFile, Saved };
    struct Shown {
        Kind kind;
        QString text;
        Buttons buttons = Buttons::YesNo;  // for Confirm
        bool defaultNo = false;            // for Confirm: No is the default button
    };

    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    bool confirm(const QString& text, Buttons buttons) override;
    // Recorded with the two choices after the text, one per line; answered from answers.
    bool choose(const QString& text, const QString& first, const QString& second) override;
    bool confirmIrreversible(const QString& text) override;
    // Recorded with the path as its text.
    void documentSaved(const QString& path) override;
    QString openFileName(const QString& title, const QString& filter,
                         const QString& directory) override;

    // Answers for the next confirmations and file dialogs, in order.
    QQueue<bool> answers;
    QQueue<QString> fileNames;

    const QList<Shown>& shown() const { return shown_; }
    // The texts of everything shown, in order (questions included).
    QStringList texts() const;
    QString lastText() const { return shown_.isEmpty() ? QString() : shown_.last().text; }
    int unansweredQuestions() const { return unanswered_; }
    void clear();

  private:
    bool answer();  // the next answer from the queue

    QList<Shown> shown_;
    int unanswered_ = 0;
};

// Records what was opened; opens successfully unless told otherwise.
class ScriptedDesktopShell : public DesktopShell {
  public:
    bool open(const QString& pathOrUrl) override;

    QStringList opened;
    bool succeed = true;
};

// A clock stopped at a chosen moment.
class FixedClock : public Clock {
  public:
    explicit FixedClock(QDateTime now = QDateTime(QDate(2024, 3, 1), QTime(10, 0)))
        : now_(std::move(now)) {}

    QDate today() const override { return now_.date(); }
    QDateTime now() const override { return now_; }
    void set(const QDateTime& now) { now_ = now; }
    void setToday(const QDate& day) { now_ = QDateTime(day, now_.time()); }

  private:
    QDateTime now_;
};
