/*
 * Builds the failed-save error, with the database's reason on a second line when there is one.
 */
#include "core/save_failed.h"

Outcome saveFailed(const Outcome& cause) {
    QString text = QString::fromUtf8(kSaveFailedMessage);
    if (cause.hasMessage())
        text += QLatin1Char('\n') + cause.message;
    return Outcome::error(text);
}

Outcome nothingPaid() {
    return saveFailed(Outcome::error(QString::fromUtf8(kNothingPaidReason)));
}
