/*
 * Converts between spreadsheet column letters and numbers and parses A1-style addresses into
 * SheetRange values. An address that does not parse gives a range with zero bounds, which isValid
 * rejects, so Sheet's formatting calls with it do nothing.
 */
#include "sheets/sheet_range.h"

#include <QRegularExpression>

int columnNumber(const QString& letters) {
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int n = 0;
    for (QChar ch : letters) {
        const char c = ch.toUpper().toLatin1();
        if (c < 'A' || c > 'Z')
            return 0;
        // Base 26 without a zero digit: "CV" is 3 × 26 + 22 = 100; more than three letters or a
        // result past kMaxColumn gives 0.
        n = n * 26 + (c - 'A' + 1);
    }
    return n <= kMaxColumn ? n : 0;
}

QString columnLetters(int column) {
    QString s;
    while (column > 0) {
        // Subtracting one before each step makes 26 give "Z" instead of carrying; 100 gives
        // remainder 21 ("V") then 2 ("C"), so "CV".
        const int rem = (column - 1) % 26;
        s.prepend(QChar('A' + rem));
        column = (column - 1) / 26;
    }
    return s;
}

SheetRange SheetRange::parse(const QString& address) {
    static const QRegularExpression part(QStringLiteral("^([A-Za-z]{1,3})(\\d*)$"));
    const QStringList ends = address.trimmed().split(QLatin1Char(':'));
    if (ends.isEmpty() || ends.size() > 2)
        return {0, 0, 0, 0};
    int rows[2] = {0, 0};
    int cols[2] = {0, 0};
    for (int i = 0; i < ends.size(); ++i) {
        const QRegularExpressionMatch m = part.match(ends[i]);
        if (!m.hasMatch())
            return {0, 0, 0, 0};
        cols[i] = columnNumber(m.captured(1));
        // A part without digits gives row 0; when both ends lack rows the range becomes whole
        // columns, while "A2:B" keeps bottom 0 and is invalid.
        rows[i] = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    }
    if (ends.size() == 1) {
        cols[1] = cols[0];
        rows[1] = rows[0];
    }
    SheetRange r{rows[0], cols[0], rows[1], cols[1]};
    if (rows[0] == 0 && rows[1] == 0) {  // whole columns
        r.top = 1;
        r.bottom = kMaxRow;
    }
    return r;
}

SheetRange SheetRange::columns(const QString& letters, int row) {
    return rows(letters, row, row);
}

SheetRange SheetRange::rows(const QString& letters, int top, int bottom) {
    // Only the columns of the address are kept; its rows, including whole-column rows, are
    // replaced.
    SheetRange r = parse(letters);
    r.top = top;
    r.bottom = bottom;
    return r;
}

bool SheetRange::isValid() const {
    return top >= 1 && left >= 1 && bottom >= top && right >= left && bottom <= kMaxRow &&
           right <= kMaxColumn;
}

QString SheetRange::address() const {
    const QString first = columnLetters(left) + QString::number(top);
    if (top == bottom && left == right)
        return first;
    return first + QLatin1Char(':') + columnLetters(right) + QString::number(bottom);
}
