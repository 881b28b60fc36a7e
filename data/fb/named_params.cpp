/*
 * Rewrites SQL with :NAME markers into positional ? placeholders in one left-to-right scan. Quoted
 * text and comments are copied unchanged, so a colon inside them is not taken as a marker.
 */
#include "data/fb/named_params.h"

namespace fb {

ParsedSql parseNamedParams(const QString& sql) {
    ParsedSql out;
    out.sql.reserve(sql.size());
    const int n = int(sql.size());
    auto isNameStart = [](QChar c) { return c.isLetter() || c == u'_'; };
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    for (int i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {  // quoted text or identifier, doubled quote escapes
            int j = i + 1;
            while (j < n) {
                // A doubled quote stays inside the run. An unterminated quote leaves j at n, and
                // mid copies the rest of the text.
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out.sql += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // A line comment with no newline runs to the end of the text; the newline itself is
            // copied by the next pass.
            int j = sql.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            out.sql += sql.mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            int j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.sql += sql.mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && isNameStart(sql[i + 1])) {
            int j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            // A repeated name gives one entry per occurrence: "a = :x or b = :x" yields markers X,
            // X and two ?.
            out.markers << sql.mid(i + 1, j - i - 1).toUpper();
            out.sql += u'?';
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

}  // namespace fb
