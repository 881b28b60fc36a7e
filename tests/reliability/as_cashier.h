#pragma once
// What a cashier does when a save fails at a busy moment: reads the message and presses
// "Принять" again. Tests of several copies at once run every command through this, so a
// conflict that reaches the window is counted, and one whose message does not tell the
// cashier to repeat is kept for the test to fail on.
#include <QString>
#include <QStringList>
#include "core/outcome.h"

struct CashierLog {
    int failures = 0;         // failed attempts that a cashier saw and repeated
    QStringList unexplained;  // failures whose message does not say to repeat
    int gaveUp = 0;           // commands still failing after kCashierPatience attempts
};

inline constexpr int kCashierPatience = 100;

// Whether a message tells the person to repeat the operation.
inline bool asksToRepeat(const QString& message) {
    return message.contains(QStringLiteral("повторите"), Qt::CaseInsensitive);
}

// Runs command() (giving a Result<T>) until it succeeds; the saved value, or nothing when
// the cashier gave up.
template <class Command>
auto asCashier(Command&& command, CashierLog& log) -> decltype(command()) {
    for (int attempt = 1;; ++attempt) {
        auto result = command();
        if (result || attempt >= kCashierPatience) {
            if (!result)
                ++log.gaveUp;
            return result;
        }
        ++log.failures;
        if (!asksToRepeat(result.outcome.message))
            log.unexplained << result.outcome.message;
    }
}
