/*
 * Gives the journal period's half-open bounds and the calendar month around a day.
 */
#include "core/journal_period.h"

QDateTime JournalPeriod::d1() const {
    return QDateTime(from, QTime(0, 0));
}

QDateTime JournalPeriod::d2() const {
    // For example, "по" 31.01 gives D2 01.02 00:00, so all of 31.01 is read.
    return QDateTime(to.addDays(1), QTime(0, 0));
}

JournalPeriod monthPeriod(const QDate& day) {
    JournalPeriod p;
    p.from = QDate(day.year(), day.month(), 1);
    p.to = p.from.addMonths(1).addDays(-1);
    return p;
}
