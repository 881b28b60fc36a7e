// The running payment number when another cashier's save holds the counter: a short hold is
// waited out, a long one is reported with the advice to repeat, and nothing is half-saved.
#include <QElapsedTimer>
#include <QTest>
#include <thread>
#include "billing/payment_commands.h"
#include "core/save_failed.h"
#include "data/db_messages.h"
#include "data/running_number.h"
#include "tests/support/other_copy.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

class TstRunningNumber : public QObject {
    Q_OBJECT

  private slots:
    void waitsForAnotherCashiersSave();
    void reportsACounterHeldTooLong();
};

// Another cashier has taken number 1 and commits 200 ms later: this save waits and takes 2.
void TstRunningNumber::waitsForAnotherCashiersSave() {
    TestDb db;
    auto mine = db.connect();
    auto other = db.connect();
    UnitOfWork theirs(other->attachment());
    QCOMPARE(takePaymentNumber(theirs), 1);
    std::thread commitLater([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        theirs.transaction().commit();
    });
    int number = 0;
    mine->unitOfWork([&](UnitOfWork& uow) { number = takePaymentNumber(uow); });
    commitLater.join();
    QCOMPARE(number, 2);
    QCOMPARE(mine->scalar("select NUMP from SETT where KOD=1").toInt(), 3);
}

// A counter held past the patience: the payment fails with the message that says to repeat,
// stores nothing and leaves the counter.
void TstRunningNumber::reportsACounterHeldTooLong() {
    TestSession t;
    t.prv().ZK = kLevelEdit;
    t.dm().unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "1", 1);
        charge(uow, 1, 1, 1000);
    });
    t.session.kodGar = 1;
    PaymentInput in;
    in.kodNach = 1;
    in.numKv = "15";
    in.datPl = t.clock.now();
    in.summa = "500";
    QElapsedTimer waited;
    Result<PaymentSaved> saved;
    {
        const LockedRow held(t.db, "SETT", 1);
        waited.start();
        saved = acceptPayment(t.session, in);
    }
    QVERIFY(!saved);
    QVERIFY(waited.elapsed() >= kPaymentNumberPatienceMs);
    QVERIFY(saved.outcome.message.startsWith(QString::fromUtf8(kSaveFailedMessage) + "\n" +
                                             QString::fromUtf8(kLockConflictMessage)));
    QCOMPARE(t.dm().scalar("select count(*) from PLATEZ").toInt(), 0);
    QCOMPARE(t.dm().scalar("select NUMP from SETT where KOD=1").toInt(), 1);
    // Once the other copy is done, the cashier's second press goes through.
    saved = acceptPayment(t.session, in);
    QVERIFY(saved);
    QCOMPARE(saved->numpp, 1);
}

QTEST_GUILESS_MAIN(TstRunningNumber)
#include "tst_running_number.moc"
