/*
 * Builds refusal outcomes that name the rejected input both in the message, with one trailing
 * exclamation mark dropped, and as the field.
 */
#include "core/bad_input.h"

Outcome refusedInput(const QString& message, const QString& caption) {
    QString text = message;
    if (text.endsWith(u'!'))
        text.chop(1);
    Outcome refused = Outcome::information(text + QStringLiteral(": ") + caption);
    refused.field = caption;
    return refused;
}

Outcome badInput(const QString& caption) {
    return refusedInput(QString::fromUtf8(kBadInputMessage), caption);
}
