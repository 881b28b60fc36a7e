/*
 * Decides whether typed text can be sent as a WIN1251 parameter, and writes the SQL cast for one;
 * both use the same 1000-character limit.
 */
#include "data/text_param.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr int kParamChars = 1000;
}

bool fitsWin1251Columns(const QString& text) {
    if (text.size() > kParamChars)
        return false;
    QStringEncoder encode("windows-1251");
    QStringDecoder decode("windows-1251");
    const QByteArray bytes = encode(text);
    // An encoder error and a character changed by the round trip both mean the text cannot be
    // held.
    return !encode.hasError() && QString(decode(bytes)) == text;
}

QString win1251Param(const QString& name) {
    return QStringLiteral("cast(:%1 as varchar(%2) character set WIN1251)")
        .arg(name)
        .arg(kParamChars);
}
