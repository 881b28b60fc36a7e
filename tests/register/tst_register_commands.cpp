/*
 * Tests the register commands deleteFocusedGarage, checkBulkCharge, totalAreaText and
 * garageCountText against a test database. fill seeds two garages with rows in every table of
 * kGarageTables, plus a cash-desk payment tied to no garage, so a delete can be shown to take only
 * garage 1's rows. Answers for confirmations are queued on ScriptedPrompter before each call. The
 * refusal cases show the order of checks: rights first, then the focused row, then the
 * confirmation.
 */
#include <QtTest>
#include "core/rights.h"
#include "register/register_commands.h"
#include "tests/support/other_copy.h"
#include "tests/support/rows.h"
#include "tests/support/scripted_seams.h"
#include "tests/support/test_db.h"
#include "tests/support/test_session.h"

using namespace fixture;

// Commands of the register: the garage deletion with its cascade, the bulk charge checks
// and the total area.
class TstRegisterCommands : public QObject {
    Q_OBJECT

  private slots:
    void deletionTakesTheWholeGarage();
    void deletionRefusedOrDeclined_data();
    void deletionRefusedOrDeclined();
    void failedDeletionLeavesEverything();
    void bulkChargeChecks_data();
    void bulkChargeChecks();
    void totalArea();
};

namespace {

// Every table holding rows keyed by KOD_GAR; a delete must empty each of them for garage 1 and
// leave garage 2's rows.
const char* const kGarageTables[] = {"VLAD",   "PROP",        "AVTO",  "NACHISL",
                                     "PEREPL", "NACHISL_RES", "PLATEZ"};

// Garages 1 and 2 with rows in every dependent table, and a cash-desk operation.
void fill(TDM& tdm) {
    // kod counts across both garages, so each row gets its own KOD; the second payments use 100 +
    // kod so they never collide with the first.
    tdm.unitOfWork([](UnitOfWork& uow) {
        int kod = 0;
        for (int g = 1; g <= 2; ++g) {
            garage(uow, g, QString::number(g), g);
            ++kod;
            owner(uow, kod, g, "Владелец", 1);
            pass(uow, kod, g, "C1");
            car(uow, kod, g, "А001АА");
            charge(uow, kod, g, 100);
            overpayment(uow, kod, g, 5);
            reading(uow, kod, g, 2, 10);
            payment(uow, kod, g, 1, 100);
            payment(uow, 100 + kod, g, 3, 4);  // two payments each: all must go
        }
        // A cash-desk row with no garage; rowsOf with -1 later finds exactly this row.
        cashOperation(uow, 500, 1000, "Канцтовары");
    });
}

// The table name is spliced into the SQL text, so only the fixed names above are passed; the
// garage is bound as a parameter.
int rowsOf(TDM& tdm, const char* table, int kodGar) {
    return tdm
        .scalar(QStringLiteral("select count(*) from %1 where KOD_GAR=:G").arg(table),
                {{"G", kodGar}})
        .toInt();
}

int garages(TDM& tdm) {
    return tdm.scalar("select count(*) from GAR").toInt();
}

Prv withRights(int zg, int zk) {
    Prv p;
    p.ZG = zg;
    p.ZK = zk;
    return p;
}

}  // namespace

void TstRegisterCommands::deletionTakesTheWholeGarage() {
    TestSession s;
    TDM* tdm = s.tdm.get();
    fill(*tdm);
    ScriptedPrompter& prompter = s.prompter;
    prompter.answers.enqueue(true);
    // ZG 1 allows the delete; with ZK 0, deleting a garage's payments needs no cash right.
    s.prv() = withRights(1, 0);
    const Change r = deleteFocusedGarage(s.session, 1);
    QVERIFY(r.changed);
    QVERIFY(!r.outcome.hasMessage());
    QCOMPARE(prompter.shown().size(), 1);
    QCOMPARE(prompter.shown()[0].kind, ScriptedPrompter::Kind::Confirm);
    QCOMPARE(prompter.shown()[0].text, QString(kConfirmDelete));
    QCOMPARE(prompter.shown()[0].buttons, Prompter::Buttons::YesNo);
    for (const char* table : kGarageTables) {
        QCOMPARE(rowsOf(*tdm, table, 1), 0);
        QVERIFY2(rowsOf(*tdm, table, 2) > 0, table);  // the other garage keeps its rows
    }
    QCOMPARE(garages(*tdm), 1);
    QCOMPARE(rowsOf(*tdm, "PLATEZ", -1), 1);  // the cash desk is never touched
}

void TstRegisterCommands::deletionRefusedOrDeclined_data() {
    QTest::addColumn<int>("zg");
    QTest::addColumn<bool>("hasRows");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("viewing only") << 0 << true << true << QStringList{kNoRightsMessage};
    QTest::newRow("rights before an empty register")
        << 0 << false << true << QStringList{kNoRightsMessage};
    QTest::newRow("empty register") << 1 << false << true << QStringList{};
    QTest::newRow("answered no") << 1 << true << false << QStringList{kConfirmDelete};
}

void TstRegisterCommands::deletionRefusedOrDeclined() {
    QFETCH(int, zg);
    QFETCH(bool, hasRows);
    QFETCH(bool, answer);
    QFETCH(QStringList, shown);
    TestSession s;
    TDM* tdm = s.tdm.get();
    fill(*tdm);
    ScriptedPrompter& prompter = s.prompter;
    prompter.answers.enqueue(answer);
    // No focused row stands for an empty register.
    const auto focused = hasRows ? std::optional<int>(1) : std::nullopt;
    // ZK is 2 in every row, so only ZG and the focus decide the outcome.
    s.prv() = withRights(zg, 2);
    const Change r = deleteFocusedGarage(s.session, focused);
    // report passes any message to the prompter, so texts() holds confirmations and refusals alike
    // in the order shown.
    r.outcome.report(prompter);
    QVERIFY(!r.changed);
    QCOMPARE(prompter.texts(), shown);
    QCOMPARE(garages(*tdm), 2);
    QCOMPARE(rowsOf(*tdm, "VLAD", 1), 1);
}

// Another copy holds an uncommitted change of the garage row: the last statement of the
// cascade meets a lock conflict, and the six deletes before it are undone.
void TstRegisterCommands::failedDeletionLeavesEverything() {
    TestSession s;
    TDM* tdm = s.tdm.get();
    fill(*tdm);
    s.prompter.answers.enqueue(true);
    s.prv() = withRights(1, 0);
    const Change r = [&] {
        // LockedRow keeps an uncommitted change to GAR row 1 on another connection until the
        // lambda returns, which is after the delete.
        const LockedRow held(s.db, "GAR", 1);
        return deleteFocusedGarage(s.session, 1);
    }();
    QVERIFY(!r.changed);
    QCOMPARE(r.outcome.kind, Outcome::Kind::Error);
    QVERIFY(!r.outcome.message.isEmpty());
    QCOMPARE(garages(*tdm), 2);
    // Checking every table, not only GAR, shows that nothing was committed part way.
    for (const char* table : kGarageTables)
        QVERIFY2(rowsOf(*tdm, table, 1) > 0, table);
}

void TstRegisterCommands::bulkChargeChecks_data() {
    QTest::addColumn<int>("zk");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("message");
    // A viewing level is refused even with nothing selected, so rights are checked before the
    // selection.
    QTest::newRow("viewing, rows selected") << 1 << 3 << QString(kNoRightsMessage);
    QTest::newRow("viewing, nothing selected") << 1 << 0 << QString(kNoRightsMessage);
    QTest::newRow("forbidden") << 0 << 1 << QString(kNoRightsMessage);
    QTest::newRow("nothing selected") << 2 << 0 << QString(kChooseRows);
    QTest::newRow("allowed") << 2 << 2 << QString();
}

void TstRegisterCommands::bulkChargeChecks() {
    QFETCH(int, zk);
    QFETCH(int, selected);
    QFETCH(QString, message);
    // ZG is fixed at 1; only ZK and the number of selected rows decide the message.
    QCOMPARE(checkBulkCharge(withRights(1, zk), selected).message, message);
}

void TstRegisterCommands::totalArea() {
    TestDb db;
    auto tdm = db.connect();
    // An empty register leaves no number between the words, hence the two spaces.
    QCOMPARE(totalAreaText(*tdm), QString("Общая площадь гаражей:  кв.м."));
    tdm->unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "1", 1, {}, 6.0, 3.0);
        garage(uow, 2, "2", 2, {}, 4.0, 2.5);
        garage(uow, 3, "3", 3, {}, 9.0, QVariant());  // no width: adds nothing
    });
    // Each garage's two sizes are multiplied and summed: 6 × 3 + 4 × 2.5 = 18 + 10 = 28. Garage 3,
    // with a null width, adds nothing.
    QCOMPARE(totalAreaText(*tdm), QString("Общая площадь гаражей: 28 кв.м."));
    // The count text only formats the number it is given.
    QCOMPARE(garageCountText(12), QString("Гаражей в выборке: 12"));
}

QTEST_GUILESS_MAIN(TstRegisterCommands)
#include "tst_register_commands.moc"
