// Four cashiers at four PCs take payments at the same moment through one Firebird server:
// every payment is stored once, under a key of its own, and the running numbers they took
// are distinct and leave no gap.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>
#include "billing/payment_commands.h"
#include "data/db_credentials.h"
#include "data/tdm.h"
#include "meters/resource_payment.h"
#include "tests/reliability/all_at_once.h"
#include "tests/reliability/as_cashier.h"
#include "tests/support/copy_session.h"
#include "tests/support/fb_server.h"
#include "tests/support/rows.h"
#include "tests/support/test_db.h"

using namespace fixture;

namespace {

constexpr int kCashiers = 4;
constexpr int kPaymentsEach = 250;
constexpr int kGarages = 4;       // garage g has its dues charge g
constexpr int kFirstNumber = 57;  // SETT.NUMP before the day begins

// What one cashier's payment was and what the command answered.
struct Taken {
    QString prim;     // tells the payment apart: "касса T, платёж I"
    int tipoper = 0;  // 1 dues, 2..5 resources
    bool cash = false;
    int kod = 0;    // the key the command reported; 0 when it gave up
    int numpp = 0;  // the running number it reported (dues payments report it)
};

struct Cashier {
    std::unique_ptr<CopySession> desk;
    std::vector<Taken> taken;
    CashierLog log;
};

Prv cashRights() {
    Prv prv;
    prv.ZK = kLevelEdit;
    return prv;
}

// Payment i of cashier t: dues and each resource in turn, with a receipt number every other
// time and as cash otherwise, on the four garages in turn so that cashiers meet on them.
void takePayment(Cashier& c, int t, int i) {
    Session& session = c.desk->session;
    session.kodGar = (t + i) % kGarages + 1;
    Taken p;
    p.prim = QStringLiteral("касса %1, платёж %2").arg(t + 1).arg(i + 1);
    p.cash = i % 2 == 1;
    const QString numKv =
        p.cash ? QString() : QStringLiteral("%1%2").arg(t + 1).arg(i, 3, 10, QChar('0'));
    if (i % 4 < 2) {
        p.tipoper = 1;
        PaymentInput in;
        in.kodNach = session.kodGar;
        in.remaining = 1000;
        in.numKv = numKv;
        in.datPl = session.clock.now();
        in.summa = QStringLiteral("100");
        in.prim = p.prim;
        in.cash = p.cash;
        const Result<PaymentSaved> saved =
            asCashier([&] { return acceptPayment(session, in); }, c.log);
        if (saved) {
            p.kod = saved->kod;
            p.numpp = saved->numpp;
        }
    } else {
        p.tipoper = 2 + (i / 4) % 4;
        ResourcePaymentInput in;
        in.datPl = session.clock.today();
        in.numKv = numKv;
        in.units = 10.0;
        in.summa = 52.0;
        in.prim = p.prim;
        in.cash = p.cash;
        const Result<int> saved =
            asCashier([&] { return acceptResourcePayment(session, p.tipoper, in); }, c.log);
        if (saved)
            p.kod = *saved;
    }
    c.taken.push_back(p);
}

}  // namespace

class TstConcurrentPayments : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void fourCashiersAtOnce();

  private:
    DbCredentials creds_;
    std::unique_ptr<FbServer> server_;
};

void TstConcurrentPayments::initTestCase() {
    creds_ = loadDbCredentials(QCoreApplication::applicationDirPath());
    server_ = std::make_unique<FbServer>(creds_.password);
    QString error;
    QVERIFY2(server_->start(&error), qPrintable(error));
}

void TstConcurrentPayments::cleanupTestCase() {
    server_.reset();
}

void TstConcurrentPayments::fourCashiersAtOnce() {
    TestDb db;
    const QString name = server_->connectionName(db.path());
    TDM office(creds_);
    office.connect(name);
    office.unitOfWork([](UnitOfWork& uow) {
        for (int g = 1; g <= kGarages; ++g) {
            garage(uow, g, QString::number(g), g);
            charge(uow, g, g, 1000);
        }
        uow.exec("update SETT set NUMP=:N where KOD=1", {{"N", kFirstNumber}});
    });

    // Attached one after another, as PCs are switched on; then all start at one moment.
    std::vector<Cashier> cashiers(kCashiers);
    for (Cashier& c : cashiers) {
        c.desk = std::make_unique<CopySession>(creds_, name, cashRights());
        c.taken.reserve(kPaymentsEach);
    }
    const qint64 ms = allAtOnce(kCashiers, [&](int t) {
        for (int i = 0; i < kPaymentsEach; ++i)
            takePayment(cashiers[t], t, i);
    });

    int failures = 0;
    for (const Cashier& c : cashiers) {
        QVERIFY2(c.log.unexplained.isEmpty(), qPrintable(c.log.unexplained.value(0)));
        QCOMPARE(c.log.gaveUp, 0);
        failures += c.log.failures;
    }

    // What the database holds, by key.
    const RowSet rows =
        office.select("select KOD, NUMPP, PRIM, TIPOPER, BEZNAL, KOD_GAR from PLATEZ");
    const int total = kCashiers * kPaymentsEach;
    QCOMPARE(rows.rowCount(), total);
    QHash<QString, int> kodOfPrim;
    QSet<int> numbers;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString prim = rows.value(r, "PRIM").toString();
        QVERIFY2(!kodOfPrim.contains(prim), qPrintable("stored twice: " + prim));
        kodOfPrim.insert(prim, rows.value(r, "KOD").toInt());
        numbers.insert(rows.value(r, "NUMPP").toInt());
    }
    QCOMPARE(numbers.size(), total);  // no running number twice
    for (int n = kFirstNumber; n < kFirstNumber + total; ++n)
        QVERIFY2(numbers.contains(n), qPrintable(QStringLiteral("number %1 missing").arg(n)));
    QCOMPARE(office.scalar("select NUMP from SETT where KOD=1").toInt(), kFirstNumber + total);

    // Each command reported the row it stored, and the row is what the cashier took.
    for (const Cashier& c : cashiers)
        for (const Taken& p : c.taken) {
            QVERIFY2(kodOfPrim.value(p.prim) == p.kod,
                     qPrintable("reported another key: " + p.prim));
            const int r = rows.findRow("KOD", p.kod);
            QCOMPARE(rows.value(r, "TIPOPER").toInt(), p.tipoper);
            QCOMPARE(rows.value(r, "BEZNAL").toInt(), p.cash ? 0 : 1);
            if (p.numpp)
                QCOMPARE(rows.value(r, "NUMPP").toInt(), p.numpp);
        }

    qInfo(
        "%d payments from %d cashiers stored in %lld ms; duplicates: none; running numbers "
        "%d..%d without gaps; %d failed attempts repeated by the cashiers",
        total, kCashiers, ms, kFirstNumber, kFirstNumber + total - 1, failures);
}

QTEST_GUILESS_MAIN(TstConcurrentPayments)
#include "tst_concurrent_payments.moc"
