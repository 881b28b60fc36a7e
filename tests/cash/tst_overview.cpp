#include <QtTest>
#include "cash/overview_query.h"
#include "core/rights.h"
#include "data/balances.h"
#include "data/resources.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The overview's figures against the register's own balances.
class TstOverview : public QObject {
    Q_OBJECT

  private slots:
    void totalsAreTheRegistersBalances();
    void refusedWithoutTheCashRight();
};

namespace {

// Garage 1 owes 400 of dues and 10 units of electricity; garage 2 overpaid 200 of dues;
// garage 3 owes 0.1 + 0.2 − 0.3 of dues (noise, no debt) and overpaid 5 units of water.
struct Coop : TestSession {
    Coop() {
        prv().ZK = 1;
        dm().unitOfWork([](UnitOfWork& uow) {
            garage(uow, 1, "1", 1);
            garage(uow, 2, "2", 2);
            garage(uow, 3, "3", 3);
            charge(uow, 10, 1, 1000);
            duesPayment(uow, 100, 1, 10, 600);
            charge(uow, 20, 2, 1000);
            duesPayment(uow, 101, 2, 20, 1200);
            charge(uow, 30, 3, 0.1);
            charge(uow, 31, 3, 0.2);
            duesPayment(uow, 102, 3, 30, 0.3);
            meterReading(uow, 200, 1, 2, QDate(2026, 1, 31), 110, 100, 10);
            resourcePayment(uow, 300, 3, 3, 5, 200);
        });
        dm().reopenPrices();
    }
};

}  // namespace

void TstOverview::totalsAreTheRegistersBalances() {
    Coop c;
    const Result<OverviewTotals> t = overviewTotals(c.session);
    QVERIFY2(t, qPrintable(t.outcome.message));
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
}

void TstOverview::refusedWithoutTheCashRight() {
    Coop c;
    c.prv().ZK = 0;
    const Result<OverviewTotals> t = overviewTotals(c.session);
    QVERIFY(!t);
    QCOMPARE(t.outcome.message, QString::fromUtf8(kNoRightsMessage));
}

QTEST_GUILESS_MAIN(TstOverview)
#include "tst_overview.moc"
