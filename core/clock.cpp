/*
 * Reads the system's local date and time for Clock.
 */
#include "core/clock.h"

QDate SystemClock::today() const {
    return QDate::currentDate();
}

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}
