#include <QtTest>
#include "core/rights.h"
#include "data/balances.h"
#include "data/resources.h"
#include "overview/overview_query.h"
#include "tests/support/overview_coop.h"
#include "tests/support/rows.h"

using namespace fixture;

// The overview's figures against the register's own balances.
class TstOverview : public QObject {
    Q_OBJECT

  private slots:
    void totalsAreTheRegistersBalances();
    void refusedWithoutTheCashRight();
    void monthsSplitCashAndBank();
    void largestDebtorsFirst();
};

using Coop = OverviewCoop;

void TstOverview::totalsAreTheRegistersBalances() {
    Coop c;
    const Result<OverviewDebts> d = overviewDebts(c.session, {1, 2, 3, 4, 5});
    QVERIFY2(d, qPrintable(d.outcome.message));
    const OverviewTotals* t = &d->totals;
    QCOMPARE(int(t->services.size()), 5);

    // Each service's sums are those of the balances the register shows, garage by garage.
    for (const ServiceTotals& s : t->services) {
        double owed = 0, overpaid = 0;
        int debtors = 0;
        for (int gar = 1; gar <= 3; ++gar) {
            const double b = settledBalance(s.code == 1 ? CHV_Dolg(c.dm(), gar)
                                                        : Energ_Dolg(c.dm(), gar, s.code));
            const double price = s.code == 1 ? 1.0 : c.dm().prices().forResource(s.code);
            if (b < 0) {
                owed -= b * price;
                ++debtors;
            } else {
                overpaid += b * price;
            }
        }
        QCOMPARE(s.owed, owed);
        QCOMPARE(s.overpaid, overpaid);
        QCOMPARE(s.debtors, debtors);
    }
    QCOMPARE(t->services[0].owed, 400.0);
    QCOMPARE(t->services[0].overpaid, 200.0);
    QCOMPARE(t->services[0].debtors, 1);  // the noise of garage 3 is no debt
    QCOMPARE(t->services[1].owed, 10 * c.dm().prices().forResource(2));
    QCOMPARE(t->services[2].overpaid, 5 * c.dm().prices().forResource(3));
    QCOMPARE(t->debtors, 1);  // garage 1, for two services

    // Only the services asked for: water alone has no debtor, only garage 3's overpayment.
    const Result<OverviewDebts> water = overviewDebts(c.session, {3});
    QVERIFY(water);
    QCOMPARE(int(water->totals.services.size()), 1);
    QCOMPARE(water->totals.services[0].code, 3);
    QCOMPARE(water->totals.services[0].overpaid, 5 * c.dm().prices().forResource(3));
    QCOMPARE(water->totals.debtors, 0);
    QCOMPARE(water->debtors.rowCount(), 0);  // nobody owes: the overpayment still counted
}

void TstOverview::refusedWithoutTheCashRight() {
    Coop c;
    c.prv().ZK = 0;
    const Result<OverviewDebts> d = overviewDebts(c.session, {1, 2, 3, 4, 5});
    QVERIFY(!d);
    QCOMPARE(d.outcome.message, QString::fromUtf8(kNoRightsMessage));
}

void TstOverview::monthsSplitCashAndBank() {
    Coop c;
    // March 2026: 300 in cash and 500 by bank for dues, 40 for water; April nothing; May a
    // charge of 1000 due. Before March the dues stood as the fixture left them (its charges
    // and payments carry no due date: they count from the start).
    c.dm().unitOfWork([](UnitOfWork& uow) {
        duesPayment(uow, 400, 1, 10, 300, QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        duesPayment(uow, 401, 2, 20, 500, QDateTime(QDate(2026, 3, 31), QTime(23, 59)));
        amend(uow, "PLATEZ", 401, {{"BEZNAL", 1}});
        resourcePayment(uow, 402, 1, 3, 1, 40, QDateTime(QDate(2026, 3, 6), QTime(9, 0)));
        charge(uow, 40, 1, 1000);
        amend(uow, "NACHISL", 40, {{"SROK", QDateTime(QDate(2026, 5, 31), QTime(0, 0))}});
    });
    const double before =
        c.dm().scalar("select sum(SUMMA) from NACHISL where KOD <> 40").toDouble() -
        c.dm().scalar("select sum(SUMMA) from PLATEZ where TIPOPER = 1 and KOD < 400").toDouble();
    const Result<std::vector<MonthFigures>> m =
        overviewMonths(c.session, QDate(2026, 3, 14), QDate(2026, 5, 2), {1, 3});
    QVERIFY2(m, qPrintable(m.outcome.message));
    QCOMPARE(int(m->size()), 3);
    QCOMPARE((*m)[0].month, QDate(2026, 3, 1));
    QCOMPARE((*m)[0].cash, 340.0);
    QCOMPARE((*m)[0].bank, 500.0);
    QCOMPARE((*m)[0].duesDebt, settledBalance(before - 800));
    QCOMPARE((*m)[1].cash + (*m)[1].bank + (*m)[1].charged, 0.0);  // a month of nothing
    QCOMPARE((*m)[1].duesDebt, (*m)[0].duesDebt);
    QCOMPARE((*m)[2].charged, 1000.0);
    QCOMPARE((*m)[2].duesDebt, settledBalance(before - 800 + 1000));

    // Only the services chosen: without water, its 40 is not counted.
    const Result<std::vector<MonthFigures>> dues =
        overviewMonths(c.session, QDate(2026, 3, 1), QDate(2026, 3, 31), {1});
    QVERIFY(dues);
    QCOMPARE((*dues)[0].cash, 300.0);
    // Water alone: its payment in the column, the dues debt as it stands all the same.
    const Result<std::vector<MonthFigures>> water =
        overviewMonths(c.session, QDate(2026, 3, 1), QDate(2026, 3, 31), {3});
    QVERIFY(water);
    QCOMPARE((*water)[0].cash + (*water)[0].bank, 40.0);
    QCOMPARE((*water)[0].duesDebt, (*m)[0].duesDebt);
}

void TstOverview::largestDebtorsFirst() {
    Coop c;
    // Garage 2 comes to owe 50 of dues; garage 1 owes 400 and 10 units of electricity.
    c.dm().unitOfWork([](UnitOfWork& uow) {
        charge(uow, 21, 2, 250);
        owner(uow, 50, 1, "Иванов Иван", 1);
        amend(uow, "VLAD", 50, {{"TELKON", "8-900-000-00-01"}});
        owner(uow, 51, 1, "Петров (бывший)", 0);
    });
    const double electricity = 10 * c.dm().prices().forResource(2);
    const Result<OverviewDebts> debts = overviewDebts(c.session, {1, 2, 3, 4, 5});
    QVERIFY2(debts, qPrintable(debts.outcome.message));
    const RowSet* all = &debts->debtors;
    QCOMPARE(all->rowCount(), 2);  // garage 3's noise is no debt
    QCOMPARE(all->value(0, "NUMGAR").toString(), QString("1"));
    QCOMPARE(all->value(0, "DEBT").toDouble(), 400 + electricity);
    QCOMPARE(all->value(0, "FIO").toString(), QString("Иванов Иван"));
    QCOMPARE(all->value(0, "TEL").toString(), QString("8-900-000-00-01"));
    QCOMPARE(all->value(1, "NUMGAR").toString(), QString("2"));
    QCOMPARE(all->value(1, "DEBT").toDouble(), 50.0);

    // Electricity alone; and no more than asked for.
    const Result<OverviewDebts> powerDebts = overviewDebts(c.session, {2});
    QVERIFY(powerDebts);
    const RowSet* power = &powerDebts->debtors;
    QCOMPARE(power->rowCount(), 1);
    QCOMPARE(power->value(0, "DEBT").toDouble(), electricity);
    QCOMPARE(overviewDebts(c.session, {1}, 1)->debtors.rowCount(), 1);
    // An unknown code is left out, not sent to the engine.
    const Result<OverviewDebts> unknown = overviewDebts(c.session, {6});
    QVERIFY2(unknown, qPrintable(unknown.outcome.message));
    QCOMPARE(unknown->debtors.rowCount(), 0);
}

QTEST_GUILESS_MAIN(TstOverview)
#include "tst_overview_query.moc"
