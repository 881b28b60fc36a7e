/*
 * Checks how a bulk charge run again over garages that already hold it is detected and handled.
 * garagesHoldingCharge gets hand-built charges and must return the codes of garages whose charge
 * has exactly the asked purpose and a due date on the asked day. garagesToCharge then runs on the
 * Selected fixture with one ScriptedPrompter answer queued. The test reads back the single
 * question shown and either the garages kept or the Information outcome. chargeAgainQuestion is
 * checked on its own for the wording that follows the garage count.
 */
#include <QtTest>
#include "billing/billing_query.h"
#include "billing/charge_again.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// A bulk charge run again over garages that already hold it: which garages count as
// charged, and what the person is asked and told.
class TstChargeAgain : public QObject {
    Q_OBJECT

  private slots:
    void holdingCharge_data();
    void holdingCharge();
    void askedOnceAboutTheCharged_data();
    void askedOnceAboutTheCharged();
    void questionCountsGarages_data();
    void questionCountsGarages();
};

namespace {

// kSrok and kPurpose are shared by the fixture rows, bulkInput and the literal expected question,
// which shows kSrok as 12.12.2026 and the purpose in full, so changing either constant means
// changing that literal too.
const QDate kSrok(2026, 12, 12);
const char kPurpose[] = "Членский взнос 2026";

QDateTime midnight(const QDate& day) {
    return QDateTime(day, QTime(0, 0));
}

// Inserts a charge of 1000 and then overwrites NAZN and SROK with the given values. Either may be
// a null QVariant, so a case can store a missing purpose or due date.
void chargeOf(UnitOfWork& uow, int kod, int kodGar, const QVariant& nazn, const QVariant& srok) {
    charge(uow, kod, kodGar, 1000);
    amend(uow, "NACHISL", kod, {{"NAZN", nazn}, {"SROK", srok}});
}

// Garages 1 to 3 of a cashier; garages 1 and 2 hold the charge, so does garage 3's
// neighbour 4, which is not selected.
struct Selected : TestSession {
    Selected() {
        prv().ZK = 2;
        dm().unitOfWork([](UnitOfWork& uow) {
            for (int kod : {1, 2, 3, 4})
                garage(uow, kod, QString::number(kod), kod);
            // Charge codes are 10 plus the garage code (11, 12, 14), so each charged garage holds
            // exactly one charge with the bulk purpose, due at midnight of kSrok.
            for (int kod : {1, 2, 4})
                chargeOf(uow, 10 + kod, kod, QString::fromUtf8(kPurpose), midnight(kSrok));
        });
    }
};

// The bulk input carries the fixture's purpose and due day, so the charges made in Selected count
// as already present for it.
ChargeInput bulkInput() {
    ChargeInput in;
    in.amount = QStringLiteral("100");
    in.srok = midnight(kSrok);
    in.nazn = QString::fromUtf8(kPurpose);
    return in;
}

}  // namespace

void TstChargeAgain::holdingCharge_data() {
    QTest::addColumn<int>("kodGar");
    QTest::addColumn<QVariant>("nazn");
    QTest::addColumn<QVariant>("srok");
    QTest::addColumn<QString>("asked");  // the purpose of the bulk charge
    QTest::addColumn<bool>("found");
    const QVariant purpose = QString::fromUtf8(kPurpose);
    const QString asked = QString::fromUtf8(kPurpose);
    QTest::newRow("same purpose and day")
        << 1 << purpose << QVariant(midnight(kSrok)) << asked << true;
    // A charge due at 15:30 of the same day still matches, while 23:59 of the day before and
    // midnight of the next day do not, so the match is by calendar day rather than exact time.
    QTest::newRow("a time of that day")
        << 1 << purpose << QVariant(QDateTime(kSrok, QTime(15, 30))) << asked << true;
    QTest::newRow("the next day") << 1 << purpose << QVariant(midnight(kSrok.addDays(1))) << asked
                                  << false;
    QTest::newRow("the day before, late")
        << 1 << purpose << QVariant(QDateTime(kSrok.addDays(-1), QTime(23, 59))) << asked << false;
    QTest::newRow("no due date") << 1 << purpose << QVariant() << asked << false;
    QTest::newRow("other purpose")
        << 1 << QVariant("Членский взнос 2025") << QVariant(midnight(kSrok)) << asked << false;
    // The purpose comparison is case-sensitive: the lower-case variant is not found.
    QTest::newRow("purpose in other case")
        << 1 << QVariant("членский взнос 2026") << QVariant(midnight(kSrok)) << asked << false;
    // Garage 9 is never created, so its charge is not reported even though purpose and day match.
    QTest::newRow("removed garage") << 9 << purpose << QVariant(midnight(kSrok)) << asked << false;
    // A charge with a null NAZN is matched when the asked purpose is an empty string.
    QTest::newRow("no purpose, none given")
        << 1 << QVariant() << QVariant(midnight(kSrok)) << QString() << true;
    QTest::newRow("a quote in the purpose")
        << 1 << QVariant("Взнос 'Север'") << QVariant(midnight(kSrok)) << QString("Взнос 'Север'")
        << true;
}

void TstChargeAgain::holdingCharge() {
    QFETCH(int, kodGar);
    QFETCH(QVariant, nazn);
    QFETCH(QVariant, srok);
    QFETCH(QString, asked);
    QFETCH(bool, found);
    TestSession t;
    t.dm().unitOfWork([&](UnitOfWork& uow) {
        garage(uow, 1, "1", 1);
        garage(uow, 2, "2", 2);
        chargeOf(uow, 10, kodGar, nazn, srok);
        // Garage 2's charge of another purpose is never counted.
        chargeOf(uow, 11, 2, "Вода", midnight(kSrok));
    });
    const QSet<int> holding =
        t.dm().readOnly([&](UnitOfWork& uow) { return garagesHoldingCharge(uow, asked, kSrok); });
    // Each case stores one candidate charge, so the expected set is either that garage alone or
    // empty; garage 2's "Вода" charge must never appear in it.
    QCOMPARE(holding, found ? QSet<int>{kodGar} : QSet<int>{});
}

void TstChargeAgain::askedOnceAboutTheCharged_data() {
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QList<int>>("charged");  // empty: nothing left to charge
    // Selecting garages 1 to 3 finds 1 and 2 already charged. No leaves only 3, while Yes keeps
    // every selected garage in the order given (3, 1, 2).
    QTest::newRow("No skips the charged") << QList<int>{1, 2, 3} << false << 1 << QList<int>{3};
    QTest::newRow("Yes keeps them") << QList<int>{3, 1, 2} << true << 1 << QList<int>{3, 1, 2};
    QTest::newRow("every one skipped") << QList<int>{1, 2} << false << 1 << QList<int>{};
    // Garage 3 holds nothing, so no question is shown and it is kept whatever answer is queued.
    QTest::newRow("none charged: not asked") << QList<int>{3} << false << 0 << QList<int>{3};
}

void TstChargeAgain::askedOnceAboutTheCharged() {
    QFETCH(QList<int>, selected);
    QFETCH(bool, answer);
    QFETCH(int, questions);
    QFETCH(QList<int>, charged);
    Selected t;
    t.prompter.answers << answer;
    const Result<QList<int>> chosen = garagesToCharge(t.session, bulkInput(), selected);
    QCOMPARE(t.prompter.shown().size(), questions);
    if (questions) {
        // Garage 4 holds the charge too but is not selected.
        const ScriptedPrompter::Shown& question = t.prompter.shown().first();
        // The count is 2, not 3: garage 4 holds the charge but lies outside the selection.
        QCOMPARE(question.text, QString("У 2 гаражей уже есть начисление «Членский взнос 2026» "
                                        "со сроком 12.12.2026 . Начислить им повторно?"));
        QVERIFY(question.defaultNo);
    }
    // When every selected garage is skipped, the result is a failure with an Information outcome
    // carrying nothingChargedMessage, not an empty list.
    if (charged.isEmpty()) {
        QVERIFY(!chosen);
        QCOMPARE(chosen.outcome.kind, Outcome::Kind::Information);
        QCOMPARE(chosen.outcome.message, nothingChargedMessage(bulkInput().nazn, kSrok));
    } else {
        QVERIFY(chosen);
        QCOMPARE(*chosen, charged);
    }
}

void TstChargeAgain::questionCountsGarages_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("start");
    // The Russian noun form follows the count: 1 and 21 take "гаража", while 11 and 400 take
    // "гаражей", so 11 must not be treated like other numbers ending in 1.
    QTest::newRow("1") << 1 << "У 1 гаража уже";
    QTest::newRow("11") << 11 << "У 11 гаражей уже";
    QTest::newRow("21") << 21 << "У 21 гаража уже";
    QTest::newRow("400") << 400 << "У 400 гаражей уже";
}

void TstChargeAgain::questionCountsGarages() {
    QFETCH(int, count);
    QFETCH(QString, start);
    QVERIFY(chargeAgainQuestion(count, "Взнос", kSrok).startsWith(start));
}

QTEST_GUILESS_MAIN(TstChargeAgain)
#include "tst_charge_again.moc"
