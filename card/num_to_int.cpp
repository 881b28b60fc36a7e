#include "card/num_to_int.h"

#include <limits>

std::optional<int> NumToInt(const QString& text) {
    qint64 value = 0;
    bool anyDigit = false;
    for (const QChar c : text) {
        // Only the ASCII digits: other scripts' digits are letters of a garage number here.
        if (c < u'0' || c > u'9')
            continue;
        anyDigit = true;
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    if (!anyDigit)
        return std::nullopt;
    return int(value);
}
