// Four office PCs add garages and their owners at the same moment through one Firebird
// server. A new key is the table's largest plus one, read without a lock, so the copies
// keep computing the same key: every garage and owner must still be stored once, under a
// key of its own, and the command must report the key it used.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>
#include "card/garage_commands.h"
#include "card/owner_commands.h"
#include "data/db_credentials.h"
#include "data/tdm.h"
#include "tests/reliability/all_at_once.h"
#include "tests/reliability/as_cashier.h"
#include "tests/support/copy_session.h"
#include "tests/support/fb_server.h"
#include "tests/support/test_db.h"

namespace {

constexpr int kClerks = 4;
constexpr int kGaragesEach = 100;

struct Added {
    QString numGar;
    int garage = 0;  // keys reported by the commands; 0 when the clerk gave up
    int owner = 0;
};

struct Clerk {
    std::unique_ptr<CopySession> desk;
    std::vector<Added> added;
    CashierLog log;
};

Prv registerRights() {
    Prv prv;
    prv.ZG = editLevel(Right::ZG);
    return prv;
}

QString ownerName(const QString& numGar) {
    return QStringLiteral("Владелец гаража ") + numGar;
}

// "Добавить" in the register, the garage number typed, "Сохранить"; then a new responsible
// owner on the card, as the window does it.
void addGarageWithOwner(Clerk& c, int t, int i) {
    Session& session = c.desk->session;
    Added a;
    a.numGar = QString::number((t + 1) * 1000 + i);
    const Result<int> garage = asCashier(
        [&]() -> Result<int> {
            Result<GarageOpening> opening = openNewGarage(session);
            if (!opening)
                return Result<int>::failed(opening.outcome);
            GarageInput in = opening->values;
            in.numGar = a.numGar;
            in.numRd = QString::number(t + 1);
            return saveGarage(session, in);
        },
        c.log);
    if (garage) {
        a.garage = *garage;
        OwnerInput owner;
        owner.fio = ownerName(a.numGar);
        owner.otv = true;
        owner.datPr = QDate(2024, 3, 1);
        const Result<int> saved = asCashier([&] { return acceptOwner(session, owner); }, c.log);
        if (saved)
            a.owner = *saved;
    }
    c.added.push_back(a);
}

}  // namespace

class TstConcurrentNewKeys : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void fourClerksAddGaragesAndOwners();

  private:
    DbCredentials creds_;
    std::unique_ptr<FbServer> server_;
};

void TstConcurrentNewKeys::initTestCase() {
    creds_ = loadDbCredentials(QCoreApplication::applicationDirPath());
    server_ = std::make_unique<FbServer>(creds_.password);
    QString error;
    QVERIFY2(server_->start(&error), qPrintable(error));
}

void TstConcurrentNewKeys::cleanupTestCase() {
    server_.reset();
}

void TstConcurrentNewKeys::fourClerksAddGaragesAndOwners() {
    TestDb db;
    const QString name = server_->connectionName(db.path());
    std::vector<Clerk> clerks(kClerks);
    for (Clerk& c : clerks) {
        c.desk = std::make_unique<CopySession>(creds_, name, registerRights());
        c.added.reserve(kGaragesEach);
    }
    const qint64 ms = allAtOnce(kClerks, [&](int t) {
        for (int i = 0; i < kGaragesEach; ++i)
            addGarageWithOwner(clerks[t], t, i);
    });

    int failures = 0;
    for (const Clerk& c : clerks) {
        QVERIFY2(c.log.unexplained.isEmpty(), qPrintable(c.log.unexplained.value(0)));
        QCOMPARE(c.log.gaveUp, 0);
        failures += c.log.failures;
    }

    TDM office(creds_);
    office.connect(name);
    const int total = kClerks * kGaragesEach;
    const RowSet garages = office.select("select KOD, NUMGAR from GAR");
    const RowSet owners = office.select("select KOD, KOD_GAR, FIO, OTV from VLAD");
    QCOMPARE(garages.rowCount(), total);
    QCOMPARE(owners.rowCount(), total);
    QHash<QString, int> garageOfNumber;
    for (int r = 0; r < garages.rowCount(); ++r) {
        const QString numGar = garages.value(r, "NUMGAR").toString();
        QVERIFY2(!garageOfNumber.contains(numGar), qPrintable("garage stored twice: " + numGar));
        garageOfNumber.insert(numGar, garages.value(r, "KOD").toInt());
    }
    QHash<int, int> ownerOfGarage;
    for (int r = 0; r < owners.rowCount(); ++r) {
        const int kodGar = owners.value(r, "KOD_GAR").toInt();
        QVERIFY2(!ownerOfGarage.contains(kodGar),
                 qPrintable(QStringLiteral("two owners on garage %1").arg(kodGar)));
        ownerOfGarage.insert(kodGar, owners.value(r, "KOD").toInt());
    }

    // Every clerk's garage under the key reported, its owner on it under the key reported.
    for (const Clerk& c : clerks)
        for (const Added& a : c.added) {
            QCOMPARE(garageOfNumber.value(a.numGar), a.garage);
            QCOMPARE(ownerOfGarage.value(a.garage), a.owner);
            const int r = owners.findRow("KOD", a.owner);
            QCOMPARE(owners.value(r, "FIO").toString(), ownerName(a.numGar));
            QCOMPARE(owners.value(r, "OTV").toInt(), 1);
        }

    qInfo(
        "%d garages and %d owners from %d PCs stored in %lld ms; keys distinct, none lost; "
        "%d failed attempts repeated by the clerks",
        total, total, kClerks, ms, failures);
}

QTEST_GUILESS_MAIN(TstConcurrentNewKeys)
#include "tst_concurrent_new_keys.moc"
