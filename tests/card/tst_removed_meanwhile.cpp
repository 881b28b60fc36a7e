// Saves in the garage card while another copy removes the garage, the charge, the owner or
// the pass they are written under: nothing may be left pointing at the removed row.
#include <QThread>
#include <QtTest>
#include <thread>
#include "billing/charge_commands.h"
#include "billing/payment_commands.h"
#include "card/car_commands.h"
#include "card/owner_commands.h"
#include "card/pass_commands.h"
#include "core/row_gone.h"
#include "data/progress.h"
#include "documents/transfer_commands.h"
#include "meters/reading_commands.h"
#include "meters/resource_payment.h"
#include "register/register_commands.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

namespace {

// Garage 1 with charge 10, owner 1 (responsible) and his pass 1; the card shows garage 1.
struct Card : TestSession {
    // ZG and ZK are both set to 2 before seeding. Garage 1 becomes the session's garage by setting
    // kodGar directly, without opening the card.
    Card() {
        prv().ZG = 2;
        prv().ZK = 2;
        dm().unitOfWork([](UnitOfWork& uow) {
            garage(uow, 1, "15", 15, {}, 6, 4);
            charge(uow, 10, 1, 1000);
            owner(uow, 1, 1, "Иванов", 1);
            pass(uow, 1, 1, "A-1", 1);
        });
        session.kodGar = 1;
    }

    int count(const QString& table) {
        return dm().scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
    }
    // NUMP of the SETT row with KOD 1; a refused save must leave it as it was.
    int nump() { return dm().scalar("select NUMP from SETT where KOD=1").toInt(); }
};

// What the other copy removes, through an attachment of its own.
void removeElsewhere(const TestDb& db, const QString& what) {
    // The removal runs and commits in its own unitOfWork on a new connection before this returns,
    // so the save that follows finds the row already gone. "garage" goes through
    // deleteGarageCascade, the others through one plain delete, and any other name removes
    // nothing.
    const auto other = db.connect();
    other->unitOfWork([&](UnitOfWork& uow) {
        if (what == "garage")
            deleteGarageCascade(uow, 1);
        else if (what == "charge")
            uow.exec("delete from NACHISL where KOD=10");
        else if (what == "owner")
            uow.exec("delete from VLAD where KOD=1");
        else if (what == "pass")
            uow.exec("delete from PROP where KOD=1");
    });
}

// The save a window makes, by name; its outcome.
Outcome save(Card& c, const QString& what) {
    // Each branch fills an input that points at the fixture rows: charge 10 for the dues payment,
    // owner 1 for the pass, pass 1 for the car, seller 1 for the transfer. The bulk saves name
    // garage 1 explicitly, the rest write under the session's garage.
    if (what == "dues payment") {
        PaymentInput in;
        in.kodNach = 10;
        in.numKv = QStringLiteral("7");
        in.datPl = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
        in.summa = QStringLiteral("1000");
        return acceptPayment(c.session, in).outcome;
    }
    if (what == "new charge" || what == "bulk charge") {
        ChargeInput in;
        in.amount = QStringLiteral("500");
        in.srok = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
        in.nazn = QStringLiteral("Взнос на ремонт крыши");
        if (what == "new charge")
            return acceptCharge(c.session, in).outcome;
        // Bulk saves here cover only garage 1 and report progress to NoProgress.
        NoProgress progress;
        return acceptBulkCharge(c.session, in, {1}, progress).outcome;
    }
    if (what == "reading" || what == "bulk reading") {
        if (what == "reading") {
            ReadingInput in;
            in.dat = QDate(2024, 3, 1);
            in.novpok = QStringLiteral("120");
            in.predpok = QStringLiteral("100");
            in.nach = QStringLiteral("20");
            return acceptReading(c.session, 2, in).outcome;
        }
        BulkReadingInput in{QDate(2024, 3, 1), QStringLiteral("20"), {}};
        NoProgress progress;
        return acceptBulkReadings(c.session, 2, in, {1}, progress).outcome;
    }
    if (what == "resource payment") {
        ResourcePaymentInput in;
        in.datPl = QDate(2024, 3, 1);
        in.numKv = QStringLiteral("8");
        in.units = 20;
        in.summa = 100;
        return acceptResourcePayment(c.session, 2, in).outcome;
    }
    if (what == "owner") {
        OwnerInput in;
        in.fio = QStringLiteral("Петров");
        in.lgota = QStringLiteral("Ветеран");
        return acceptOwner(c.session, in).outcome;
    }
    if (what == "pass") {
        PassInput in;
        in.kodVlad = 1;
        in.num = QStringLiteral("5");
        in.datOt = QDate(2024, 3, 1);
        return acceptPass(c.session, in).outcome;
    }
    if (what == "car") {
        CarInput in;
        in.kodProp = 1;
        in.gosNom = QStringLiteral("А123ВС");
        return acceptCar(c.session, in).outcome;
    }
    if (what == "transfer") {
        TransferInput in;
        in.sellerKod = 1;
        in.owner.fio = QStringLiteral("Петров");
        in.owner.otv = true;
        in.owner.datPr = QDate(2024, 3, 1);
        return acceptTransfer(c.session, in).outcome;
    }
    // qFatal aborts the run, so a misspelled name in the data cannot pass silently.
    qFatal("no such save");
}

}  // namespace

class TstRemovedMeanwhile : public QObject {
    Q_OBJECT

  private slots:
    void saveUnderARemovedRowWritesNothing_data();
    void saveUnderARemovedRowWritesNothing();
    void saveWaitsForARemovalInProgress();
};

// Each row pairs a save with the row removed under it and the table it would have written.
// Example: a transfer writes its new owner to VLAD, and it is refused both when the garage is gone
// and when the seller is gone.
void TstRemovedMeanwhile::saveUnderARemovedRowWritesNothing_data() {
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("table");  // where the save would have written its row

    QTest::newRow("dues payment, charge") << "dues payment"
                                          << "charge"
                                          << "PLATEZ";
    QTest::newRow("dues payment, garage") << "dues payment"
                                          << "garage"
                                          << "PLATEZ";
    QTest::newRow("new charge, garage") << "new charge"
                                        << "garage"
                                        << "NACHISL";
    QTest::newRow("bulk charge, garage") << "bulk charge"
                                         << "garage"
                                         << "NACHISL";
    QTest::newRow("reading, garage") << "reading"
                                     << "garage"
                                     << "NACHISL_RES";
    QTest::newRow("bulk reading, garage") << "bulk reading"
                                          << "garage"
                                          << "NACHISL_RES";
    QTest::newRow("resource payment, garage") << "resource payment"
                                              << "garage"
                                              << "PLATEZ";
    QTest::newRow("owner, garage") << "owner"
                                   << "garage"
                                   << "VLAD";
    QTest::newRow("pass, owner") << "pass"
                                 << "owner"
                                 << "PROP";
    QTest::newRow("car, pass") << "car"
                               << "pass"
                               << "AVTO";
    QTest::newRow("transfer, garage") << "transfer"
                                      << "garage"
                                      << "VLAD";
    QTest::newRow("transfer, seller") << "transfer"
                                      << "owner"
                                      << "VLAD";
}

void TstRemovedMeanwhile::saveUnderARemovedRowWritesNothing() {
    QFETCH(QString, saved);
    QFETCH(QString, removed);
    QFETCH(QString, table);
    Card c;
    // The removal commits before any baseline is taken, so the counts below already reflect it.
    removeElsewhere(c.db, removed);
    const int rows = c.count(table);
    const int nump = c.nump();
    // Three baselines (the save's table, NUMP and SPR_NV) that the refused save must leave
    // unchanged.
    const int purposes = c.count("SPR_NV");

    const Outcome outcome = save(c, saved);
    QCOMPARE(outcome.message, QString::fromUtf8(kRowGoneMessage));
    QCOMPARE(c.count(table), rows);
    QCOMPARE(c.nump(), nump);
    if (saved != "bulk charge")  // its purpose joins the directory before the garages
        QCOMPARE(c.count("SPR_NV"), purposes);
}

// The other copy has removed the garage but not yet committed: the payment waits for it,
// then finds the garage gone.
void TstRemovedMeanwhile::saveWaitsForARemovalInProgress() {
    // The removal runs on another connection but is left uncommitted. A thread commits it after
    // 300 ms while the payment is running on the main thread, so the payment can only see the
    // garage gone once that commit lands.
    Card c;
    const auto other = c.db.connect();
    UnitOfWork removal(other->attachment());
    deleteGarageCascade(removal, 1);
    // removal is captured by reference. join below keeps it alive until the commit has run, and it
    // also has to happen before the thread object is destroyed, or std::terminate is called.
    std::thread commitLater([&removal] {
        QThread::msleep(300);
        removal.transaction().commit();
    });
    const Outcome outcome = save(c, "dues payment");
    commitLater.join();
    QCOMPARE(outcome.message, QString::fromUtf8(kRowGoneMessage));
    QCOMPARE(c.count("PLATEZ"), 0);
    // GAR at 0 confirms that the committed cascade removed the garage itself.
    QCOMPARE(c.count("GAR"), 0);
}

QTEST_MAIN(TstRemovedMeanwhile)
#include "tst_removed_meanwhile.moc"
