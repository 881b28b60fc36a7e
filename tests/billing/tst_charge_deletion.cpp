/*
 * Tests the bulk deletion of charges. deletionYears builds the list of years. searchCharges
 * filters charges by a typed year and a purpose, and refuses a year made of anything but digits.
 * deleteSelectedCharges asks through the prompter and then removes the chosen charges with their
 * payments as one batch. The Deletion fixture spreads four charges over two years and purposes, so
 * each filter combination picks a different set, and kods reads back the codes left in a table.
 */
#include <QtTest>
#include "billing/charge_deletion.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The charge deletion dialog: its years, the search and the deletion of selected charges.
class TstChargeDeletion : public QObject {
    Q_OBJECT

  private slots:
    void years();
    void search_data();
    void search();
    void deletion_data();
    void deletion();
    void deletionIsAllOrNothing();
    void deletionNeedsCashRight();
};

namespace {

const QString kDues2024 = QStringLiteral("Членский взнос 2024");
// kQuoted contains a single quote, which the search must still match as ordinary text.
const QString kQuoted = QStringLiteral("Взнос 'А'");

QDateTime due(int year) {
    return QDateTime(QDate(year, 6, 30), QTime(0, 0));
}

// Charges 1 (2024, dues 2024), 2 (2023, dues 2024), 3 (2024, quoted name), 4 (2024, none).
// Charge 1 has payments 10 and 11; charge 4 has payment 12.
struct Deletion : TestSession {
    Deletion() {
        prv().ZK = 2;
        dm().unitOfWork([](UnitOfWork& uow) {
            garage(uow, 1, "1", 1);
            garage(uow, 2, "2", 2);
            const struct {
                int kod, gar, year;
                QString nazn;
            } charges[] = {{1, 1, 2024, kDues2024},
                           {2, 2, 2023, kDues2024},
                           {3, 1, 2024, kQuoted},
                           {4, 2, 2024, {}}};
            for (const auto& c : charges) {
                charge(uow, c.kod, c.gar, 100);
                // Charge 4 gets an empty QString as its NAZN.
                amend(uow, "NACHISL", c.kod, {{"SROK", due(c.year)}, {"NAZN", c.nazn}});
            }
            // Payments 10 and 11 belong to charge 1 on garage 1, and payment 12 to charge 4 on
            // garage 2.
            duesPayment(uow, 10, 1, 1, 50);
            duesPayment(uow, 11, 1, 1, 50);
            duesPayment(uow, 12, 2, 4, 100);
        });
    }
    QList<int> kods(const char* table) {
        QList<int> out;
        // Ordered by KOD so the result compares directly with the expected code lists.
        const RowSet rows =
            dm().select(QStringLiteral("select KOD from %1 order by KOD").arg(table));
        for (int i = 0; i < rows.rowCount(); ++i)
            out << rows.value(i, 0).toInt();
        return out;
    }
};

}  // namespace

void TstChargeDeletion::years() {
    // The years run from the given date's year down by 20: from 2025 to 2005, 21 entries, newest
    // first.
    const QStringList y = deletionYears(QDate(2025, 5, 1));
    QCOMPARE(y.size(), 21);
    QCOMPARE(y.first(), QString("2025"));
    QCOMPARE(y.last(), QString("2005"));
}

void TstChargeDeletion::search_data() {
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("purpose");
    QTest::addColumn<QList<int>>("found");  // empty with a message: refused

    QTest::newRow("year and purpose") << "2024" << kDues2024 << QList<int>{1};
    QTest::newRow("purpose in all years") << "" << kDues2024 << QList<int>{1, 2};
    // Spaces around the year are ignored, and an empty year or purpose places no filter on that
    // field.
    QTest::newRow("year only") << " 2024 "
                               << "" << QList<int>{1, 3, 4};
    QTest::newRow("everything") << ""
                                << "" << QList<int>{1, 2, 3, 4};
    QTest::newRow("quoted name") << "" << kQuoted << QList<int>{3};
    // Anything but digits, including appended SQL text, is refused with kBadYearMessage instead of
    // being searched.
    QTest::newRow("injected year") << "2024 or 1=1"
                                   << "" << QList<int>{};
    QTest::newRow("letters") << "20x4" << kDues2024 << QList<int>{};
}

void TstChargeDeletion::search() {
    QFETCH(QString, year);
    QFETCH(QString, purpose);
    QFETCH(QList<int>, found);
    Deletion t;
    const Result<RowSet> rows = searchCharges(t.session, {year, purpose});
    if (found.isEmpty()) {
        QVERIFY(!rows);
        QCOMPARE(rows.outcome.message, QString::fromUtf8(kBadYearMessage));
        return;
    }
    QVERIFY(rows);
    QList<int> kods;
    for (int i = 0; i < rows->rowCount(); ++i)
        kods << rows->value(i, "KOD").toInt();
    // The search's row order is not checked; the codes are sorted before comparing.
    std::sort(kods.begin(), kods.end());
    QCOMPARE(kods, found);
    // The rows carry the garage number, NUMGAR, alongside each charge.
    QVERIFY(!rows->value(0, "NUMGAR").isNull());
}

void TstChargeDeletion::deletion_data() {
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QList<int>>("chargesLeft");
    QTest::addColumn<QList<int>>("paymentsLeft");
    QTest::addColumn<QString>("question");  // empty: nothing asked

    // Charges 1, 2 and 3 take 2 payments with them, both belonging to charge 1, and the question
    // states both counts.
    const QString three =
        "Вы действительно хотите удалить выбранные начисления?\nБудет удалено "
        "начислений: 3, платежей по ним: 2.";
    QTest::newRow("three, one with payments")
        << QList<int>{1, 2, 3} << true << QList<int>{4} << QList<int>{12} << three;
    QTest::newRow("answer no") << QList<int>{1, 2, 3} << false << QList<int>{1, 2, 3, 4}
                               << QList<int>{10, 11, 12} << three;
    QTest::newRow("one without payments")
        << QList<int>{2} << true << QList<int>{1, 3, 4} << QList<int>{10, 11, 12}
        << "Вы действительно хотите удалить выбранные начисления?\nБудет удалено начислений: 1, "
           "платежей по ним: 0.";
    // With nothing selected, no question is asked and nothing is deleted; the queued answer stays
    // unused.
    QTest::newRow("nothing selected")
        << QList<int>{} << true << QList<int>{1, 2, 3, 4} << QList<int>{10, 11, 12} << QString();
}

void TstChargeDeletion::deletion() {
    QFETCH(QList<int>, selected);
    QFETCH(bool, yes);
    QFETCH(QList<int>, chargesLeft);
    QFETCH(QList<int>, paymentsLeft);
    QFETCH(QString, question);
    Deletion t;
    t.prompter.answers.enqueue(yes);
    deleteSelectedCharges(t.session, selected);
    QCOMPARE(t.prompter.texts(), question.isEmpty() ? QStringList() : QStringList{question});
    if (!question.isEmpty())  // payments go too: Enter alone deletes nothing
        QVERIFY(t.prompter.shown().first().defaultNo);
    QCOMPARE(t.kods("NACHISL"), chargesLeft);
    QCOMPARE(t.kods("PLATEZ"), paymentsLeft);
}

void TstChargeDeletion::deletionIsAllOrNothing() {
    Deletion t;
    // A second connection to the same database, separate from the session's own.
    std::unique_ptr<TDM> other = t.db.connect();
    // Another copy holds charge 4 while the batch runs: the batch fails whole.
    other->unitOfWork([&](UnitOfWork& uow) {
        // The deletion runs inside this other connection's unit of work, after its update of
        // charge 4 and before that unit of work ends.
        uow.exec("update NACHISL set SUMMA=200 where KOD=4");
        t.prompter.answers.enqueue(true);
        const Change c = deleteSelectedCharges(t.session, {1, 4});
        QVERIFY(!c.changed);
        QVERIFY(c.outcome.hasMessage());
    });
    // Charge 1 was not held by the other connection, yet it and its payments remain: the batch
    // fails as a whole.
    QCOMPARE(t.kods("NACHISL"), (QList<int>{1, 2, 3, 4}));
    QCOMPARE(t.kods("PLATEZ"), (QList<int>{10, 11, 12}));
}

void TstChargeDeletion::deletionNeedsCashRight() {
    Deletion t;
    // With ZK at 1, the request is refused before the question and nothing is deleted.
    t.prv().ZK = 1;
    t.prompter.answers.enqueue(true);
    const Change c = deleteSelectedCharges(t.session, {1});
    QVERIFY(!c.changed);
    QVERIFY(t.prompter.shown().isEmpty());  // refused before the question
    QCOMPARE(c.outcome.message, QString::fromUtf8(kNoRightsMessage));
    QCOMPARE(t.kods("NACHISL"), (QList<int>{1, 2, 3, 4}));
}

QTEST_GUILESS_MAIN(TstChargeDeletion)
#include "tst_charge_deletion.moc"
