/*
 * Tests the overview as its window uses it, with every check made against an OverviewCoop fixture.
 * defaultOverviewChoice picks the period and services from a date and the settings flags.
 * loadOverview checks a choice for its services, its period order and its length before it needs
 * the cash right, and it returns months, totals, debtors and the time the report was made.
 * overviewTotalsLines and overviewAxisTicks are checked as pure functions of their input.
 */
#include <QtTest>
#include "core/rights.h"
#include "overview/overview_report.h"
#include "tests/support/overview_coop.h"

// The overview as the window asks for it: the choice it opens with, the choices it refuses,
// the totals' lines and the round values of the charts' money axis.
class TstOverviewReport : public QObject {
    Q_OBJECT

  private slots:
    void opensOnTheLastTwelveMonthsOfTheServicesInUse();
    void refusesAChoiceItCannotShow_data();
    void refusesAChoiceItCannotShow();
    void readsTheChoiceGiven();
    void totalsEndWithTheirSum();
    void axisTicksAreRound_data();
    void axisTicksAreRound();
};

void TstOverviewReport::opensOnTheLastTwelveMonthsOfTheServicesInUse() {
    // Two of the four flags are on, and the choice expected is services 1, 2 and 5. The period
    // runs from the first of the month eleven months back to the first of the given date's month.
    const QVariantMap sett{{"E_ACT", 1}, {"HV_ACT", 0}, {"GV_ACT", 0}, {"O_ACT", 1}};
    const OverviewChoice c = defaultOverviewChoice(QDate(2026, 12, 14), sett);
    QCOMPARE(c.from, QDate(2026, 1, 1));
    QCOMPARE(c.to, QDate(2026, 12, 1));
    QCOMPARE(c.services, (QList<int>{1, 2, 5}));
    QCOMPARE(overviewPeriodText(c), QString("январь 2026 - декабрь 2026"));
    QCOMPARE(overviewMonthText(QDate(2026, 9, 1)), QString("сен 2026"));
}

void TstOverviewReport::refusesAChoiceItCannotShow_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QList<int>>("services");
    QTest::addColumn<QString>("message");
    const QList<int> all{1, 2, 3, 4, 5};
    QTest::newRow("no service") << QDate(2026, 1, 1) << QDate(2026, 12, 31) << QList<int>{}
                                << QString::fromUtf8(kOverviewNoService);
    QTest::newRow("ends before it starts")
        << QDate(2026, 5, 1) << QDate(2026, 4, 30) << all << QString::fromUtf8(kOverviewBadPeriod);
    QTest::newRow("no date") << QDate() << QDate(2026, 4, 30) << all
                             << QString::fromUtf8(kOverviewBadPeriod);
    // Dec 2016 to Dec 2026 spans 121 months and is refused; Jan 2017 to Dec 2026 spans 120 months
    // and passes, so only the months count, not the days. The last row passes too, although the
    // 20th comes after the 3rd.
    QTest::newRow("ten years and a month") << QDate(2016, 12, 31) << QDate(2026, 12, 1) << all
                                           << QString::fromUtf8(kOverviewLongPeriod);
    QTest::newRow("ten years") << QDate(2017, 1, 31) << QDate(2026, 12, 1) << all << QString();
    QTest::newRow("days of one month")
        << QDate(2026, 5, 20) << QDate(2026, 5, 3) << all << QString();
}

void TstOverviewReport::refusesAChoiceItCannotShow() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QList<int>, services);
    QFETCH(QString, message);
    OverviewCoop c;
    const Result<OverviewReport> r = loadOverview(c.session, {from, to, services});
    QCOMPARE(r.outcome.message, message);
    // A result is ok exactly when its message is empty.
    QCOMPARE(r.ok(), message.isEmpty());
}

void TstOverviewReport::readsTheChoiceGiven() {
    OverviewCoop c;
    const Result<OverviewReport> r =
        loadOverview(c.session, {QDate(2026, 1, 5), QDate(2026, 3, 9), {1, 2}});
    QVERIFY2(r, qPrintable(r.outcome.message));
    QCOMPARE(int(r->months.size()), 3);
    // January to March gives three months, and January's charge is 10 units at resource 2's price.
    QCOMPARE(r->months[0].charged, 10 * c.dm().prices().forResource(2));  // January's reading
    QCOMPARE(int(r->totals.services.size()), 2);
    QCOMPARE(r->debtors.rowCount(), 1);
    QCOMPARE(r->made, c.clock.now());

    c.prv().ZK = 0;
    const Result<OverviewReport> refused = loadOverview(c.session, r->choice);
    QCOMPARE(refused.outcome.message, QString::fromUtf8(kNoRightsMessage));
}

// Owed is 400 + 10.5 = 410.5 and overpaid is 200 + 0. Debtors is taken from t.debtors (3), not
// summed (3 + 1 = 4).
void TstOverviewReport::totalsEndWithTheirSum() {
    OverviewTotals t;
    t.services = {{1, 400, 200, 3}, {3, 10.5, 0, 1}};
    t.debtors = 3;
    const QVector<OverviewTotalsLine> lines = overviewTotalsLines(t);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0].service, QString("Членские взносы"));
    QCOMPARE(lines[1].service, QString("Холодная вода"));
    QCOMPARE(lines[2].service, QString("Всего"));
    QVERIFY(lines[2].total);
    QCOMPARE(lines[2].owed, 410.5);
    QCOMPARE(lines[2].overpaid, 200.0);
    QCOMPARE(lines[2].debtors, 3);  // garages, not the sum of each service's debtors
}

void TstOverviewReport::axisTicksAreRound_data() {
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<QVector<double>>("ticks");
    // An all-zero range still gets 0 to 1000 in steps of 200.
    QTest::newRow("nothing yet") << 0.0 << 0.0 << QVector<double>{0, 200, 400, 600, 800, 1000};
    QTest::newRow("payments") << 0.0 << 12345.0
                              << QVector<double>{0, 2500, 5000, 7500, 10000, 12500};
    QTest::newRow("exactly on a tick")
        << 0.0 << 12500.0 << QVector<double>{0, 2500, 5000, 7500, 10000, 12500};
    // With a negative end the ticks start on the round step below it, for example -300 gives -500
    // in steps of 500. In the last row the ticks reach 0 even though hi is -100.
    QTest::newRow("overpaid then owed") << -300.0 << 1000.0 << QVector<double>{-500, 0, 500, 1000};
    QTest::newRow("only overpaid")
        << -1200.0 << -100.0 << QVector<double>{-1250, -1000, -750, -500, -250, 0};
}

void TstOverviewReport::axisTicksAreRound() {
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(QVector<double>, ticks);
    QCOMPARE(overviewAxisTicks(lo, hi), ticks);
}

QTEST_GUILESS_MAIN(TstOverviewReport)
#include "tst_overview_report.moc"
