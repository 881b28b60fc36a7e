/*
 * Checks that monthPeriod turns any day into the calendar month that holds it. from is the first
 * day and to is the last. d1() is midnight at from, and d2() is midnight on the day after to. The
 * rows cover a 31-day month end, a leap February, the March after it, and December rolling into
 * the next year.
 */
#include "core/journal_period.h"

#include <QtTest>

class TstJournalPeriod : public QObject {
    Q_OBJECT
  private slots:
    void currentMonth_data();
    void currentMonth();
};

void TstJournalPeriod::currentMonth_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // d2 is the day after to, so d2() falls at midnight after the month's last day; for 31
    // December 2025 that is 1 January 2026.
    QTest::addColumn<QDate>("d2");

    QTest::newRow("31 January") << QDate(2025, 1, 31) << QDate(2025, 1, 1) << QDate(2025, 1, 31)
                                << QDate(2025, 2, 1);
    QTest::newRow("1 March of a leap year")
        << QDate(2024, 3, 1) << QDate(2024, 3, 1) << QDate(2024, 3, 31) << QDate(2024, 4, 1);
    QTest::newRow("February of a leap year")
        << QDate(2024, 2, 15) << QDate(2024, 2, 1) << QDate(2024, 2, 29) << QDate(2024, 3, 1);
    QTest::newRow("December") << QDate(2025, 12, 31) << QDate(2025, 12, 1) << QDate(2025, 12, 31)
                              << QDate(2026, 1, 1);
}

void TstJournalPeriod::currentMonth() {
    QFETCH(QDate, today);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QDate, d2);

    const JournalPeriod p = monthPeriod(today);
    QCOMPARE(p.from, from);
    QCOMPARE(p.to, to);
    QCOMPARE(p.d1(), QDateTime(from, QTime(0, 0)));
    QCOMPARE(p.d2(), QDateTime(d2, QTime(0, 0)));
}

QTEST_GUILESS_MAIN(TstJournalPeriod)
#include "tst_journal_period.moc"
