#pragma once
#include <QDate>
#include <QDateTime>

// The cash journal's period: the "с" and "по" dates shown to the user and the half-open
// interval [D1, D2) the journal is read with (D2 is the day after "по" at 00:00).
struct JournalPeriod {
    QDate from;  // "с"
    QDate to;    // "по"

    QDateTime d1() const;
    QDateTime d2() const;
};

// The calendar month that contains the given day.
JournalPeriod monthPeriod(const QDate& day);
