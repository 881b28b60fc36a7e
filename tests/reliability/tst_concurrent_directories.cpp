// Four office PCs save at the same moment, through one Firebird server, what only one of
// them may store: a name new to a directory (its names have no unique key, so the copies
// must take turns) and a responsible owner of one garage (at most one a garage).
#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QTest>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>
#include "billing/charge_commands.h"
#include "card/owner_commands.h"
#include "cash/cash_commands.h"
#include "data/datasets.h"
#include "data/db_credentials.h"
#include "data/tdm.h"
#include "tests/reliability/as_cashier.h"
#include "tests/support/copy_session.h"
#include "tests/support/fb_server.h"
#include "tests/support/rows.h"
#include "tests/support/test_db.h"

using namespace fixture;

namespace {

constexpr int kCopies = 4;
constexpr int kRounds = 25;  // one new name (or one garage) a round; all copies at once

Prv officeRights() {
    Prv prv;
    prv.ZG = editLevel(Right::ZG);
    prv.ZK = editLevel(Right::ZK);
    return prv;
}

// Starts the copies' rounds together: each copy waits at every round until all arrived.
class RoundStart {
  public:
    void wait(int round) {
        ++arrived_;
        while (arrived_.load() < kCopies * (round + 1))
            std::this_thread::yield();
    }

  private:
    std::atomic<int> arrived_{0};
};

// A fresh database with garage 1, the office's own view of it and one copy of the program
// per PC, each on garage 1. Declared in this order so that everything detaches first.
struct Office {
    TestDb db;
    std::unique_ptr<TDM> tdm;
    std::vector<std::unique_ptr<CopySession>> copies;

    Office(const DbCredentials& creds, const FbServer& server) {
        const QString name = server.connectionName(db.path());
        tdm = std::make_unique<TDM>(creds);
        tdm->connect(name);
        tdm->unitOfWork([](UnitOfWork& uow) { garage(uow, 1, "1", 1); });
        for (int c = 0; c < kCopies; ++c) {
            copies.push_back(std::make_unique<CopySession>(creds, name, officeRights()));
            copies.back()->session.kodGar = 1;
        }
    }
};

// Runs work(copy, round) on every copy in a thread of its own, round after round.
void inStep(const std::function<void(int copy, int round)>& work) {
    RoundStart start;
    std::vector<std::thread> threads;
    for (int c = 0; c < kCopies; ++c)
        threads.emplace_back([&, c] {
            for (int round = 0; round < kRounds; ++round) {
                start.wait(round);
                work(c, round);
            }
        });
    for (std::thread& th : threads)
        th.join();
}

// A command that stores a row naming a directory entry; gives the row's key.
using NamingCommand = std::function<Result<int>(Session&, const QString& name)>;

Result<int> ownerWithBenefit(Session& session, const QString& name) {
    OwnerInput in;
    in.fio = QStringLiteral("Владелец");
    in.lgota = name;
    return acceptOwner(session, in);
}

Result<int> chargeFor(Session& session, const QString& name) {
    ChargeInput in;
    in.amount = QStringLiteral("100");
    in.srok = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
    in.nazn = name;
    return acceptCharge(session, in);
}

Result<int> cashOperationFor(Session& session, const QString& name) {
    KassaInput in;
    in.date = QDate(2024, 3, 1);
    in.summa = QStringLiteral("10");
    in.naz = name;
    const Result<KassaSaved> saved = saveCashOperation(session, in);
    if (!saved)
        return Result<int>::failed(saved.outcome);
    return Result<int>::of(saved->kod);
}

}  // namespace

Q_DECLARE_METATYPE(NamingCommand)

class TstConcurrentDirectories : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void sameNewNameOnFourPCs_data();
    void sameNewNameOnFourPCs();
    void responsibleOwnerOnFourPCs();

  private:
    DbCredentials creds_;
    std::unique_ptr<FbServer> server_;
};

void TstConcurrentDirectories::initTestCase() {
    creds_ = loadDbCredentials(QCoreApplication::applicationDirPath());
    server_ = std::make_unique<FbServer>(creds_.password);
    QString error;
    QVERIFY2(server_->start(&error), qPrintable(error));
}

void TstConcurrentDirectories::cleanupTestCase() {
    server_.reset();
}

void TstConcurrentDirectories::sameNewNameOnFourPCs_data() {
    QTest::addColumn<NamingCommand>("command");
    QTest::addColumn<QString>("directory");
    // Names committed on their own before the owner; a purpose in the charge's unit of work;
    // a purpose in the unit of work that also takes the running payment number.
    QTest::newRow("benefit of a new owner") << NamingCommand(ownerWithBenefit) << "SPR_L";
    QTest::newRow("purpose of a charge") << NamingCommand(chargeFor) << "SPR_NV";
    QTest::newRow("purpose of a cash operation") << NamingCommand(cashOperationFor) << "SPR_NV";
}

// Every copy types the same new name and saves: the name is stored once, and every copy's
// row is stored under the key its command reported.
void TstConcurrentDirectories::sameNewNameOnFourPCs() {
    QFETCH(NamingCommand, command);
    QFETCH(QString, directory);
    Office office(creds_, *server_);
    std::vector<CashierLog> logs(kCopies);
    std::vector<std::vector<int>> keys(kCopies);
    inStep([&](int c, int round) {
        const QString name = QStringLiteral("Название %1").arg(round + 1);
        const Result<int> saved =
            asCashier([&] { return command(office.copies[c]->session, name); }, logs[c]);
        keys[c].push_back(saved ? *saved : 0);
    });

    for (const CashierLog& log : logs) {
        QVERIFY2(log.unexplained.isEmpty(), qPrintable(log.unexplained.value(0)));
        QCOMPARE(log.gaveUp, 0);
    }
    const RowSet names = office.tdm->select(
        QStringLiteral("select NAZV, count(*) N from %1 group by NAZV").arg(directory));
    QCOMPARE(names.rowCount(), kRounds);
    for (int r = 0; r < names.rowCount(); ++r)
        QVERIFY2(names.value(r, "N").toInt() == 1,
                 qPrintable("stored twice: " + names.value(r, "NAZV").toString()));
    QSet<int> distinct;
    for (const std::vector<int>& own : keys)
        for (int kod : own) {
            QVERIFY(kod > 0);
            distinct.insert(kod);
        }
    QCOMPARE(distinct.size(), kCopies * kRounds);
}

// Every copy adds a responsible owner to the same new garage at once: one is stored, the
// other copies are refused with the message and store nothing.
void TstConcurrentDirectories::responsibleOwnerOnFourPCs() {
    Office office(creds_, *server_);
    office.tdm->unitOfWork([](UnitOfWork& uow) {
        for (int g = 2; g <= kRounds + 1; ++g)
            garage(uow, g, QString::number(g), g);
    });

    // Per round (garage round + 2): the owner key stored, or the message of the refusal.
    std::vector<std::vector<Result<int>>> answers(kCopies);
    inStep([&](int c, int round) {
        Session& session = office.copies[c]->session;
        session.kodGar = round + 2;
        OwnerInput in;
        in.fio = QStringLiteral("Владелец %1").arg(c + 1);
        in.otv = true;
        answers[c].push_back(acceptOwner(session, in));
    });

    const RowSet owners = office.tdm->select("select KOD, KOD_GAR, OTV from VLAD");
    QCOMPARE(owners.rowCount(), kRounds);
    for (int round = 0; round < kRounds; ++round) {
        int stored = 0;
        for (int c = 0; c < kCopies; ++c) {
            const Result<int>& answer = answers[c][round];
            if (answer) {
                ++stored;
                const int r = owners.findRow("KOD", *answer);
                QVERIFY(r >= 0);
                QCOMPARE(owners.value(r, "KOD_GAR").toInt(), round + 2);
                QCOMPARE(owners.value(r, "OTV").toInt(), 1);
            } else {
                QCOMPARE(answer.outcome.message, QString::fromUtf8(kOtherResponsibleMessage));
            }
        }
        QCOMPARE(stored, 1);
    }
}

QTEST_GUILESS_MAIN(TstConcurrentDirectories)
#include "tst_concurrent_directories.moc"
