/*
 * Data-driven checks of the cash journal's selection, built on a Journal fixture that seeds
 * February 2024 payments and cash operations in one unit of work. Each case builds a fresh fixture
 * and passes a CashJournalQuery, a condition plus a period, to openCashJournal through listed().
 * It then compares the KOD values, in listed order, and the text cashTotalText makes of the same
 * rows. The payer case adds owners on top of the fixture and reads the Otv column, while the total
 * and tone cases call cashTotalText and cashRowTone directly on hand-built values.
 */
#include <QtTest>
#include "cash/cash_commands.h"
#include "cash/cash_journal.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The journal's selection: period edges, the panel's filters, the total.
class TstCashJournal : public QObject {
    Q_OBJECT

  private slots:
    // Expected totals are written in Russian formatting, with a comma before the kopecks and
    // U+202F between thousands, so the default locale must be set before any case runs.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void period_data();
    void period();
    void selection_data();
    void selection();
    void payer_data();
    void payer();
    void total_data();
    void total();
    void rowTone_data();
    void rowTone();
};

namespace {

// Every seeded time falls in 2024; the 10:00 default keeps a row away from the day edges unless a
// case sets the hour itself.
QDateTime at(int month, int day, int hour = 10, int minute = 0) {
    return QDateTime(QDate(2024, month, day), QTime(hour, minute));
}

// February 2024 (a leap year) at garage "12А" and at the cash desk, plus one payment on
// 1 March at midnight.
struct Journal : TestSession {
    Journal() {
        prv().ZK = 1;
        dm().unitOfWork([](UnitOfWork& uow) {
            garage(uow, 1, "12А", 12);
            owner(uow, 1, 1, "Борисов", 1);
            charge(uow, 10, 1, 1000);
            // Gives charge 10 the purpose that dues payment 100 is listed under, which is what the
            // "взнос 20" filter matches.
            amend(uow, "NACHISL", 10, {{"NAZN", "Членский взнос 2024"}});
            // 23:59 on the last day of the period, so it is listed both for February and for 29
            // February alone.
            duesPayment(uow, 100, 1, 10, 500, at(2, 29, 23, 59));
            resourcePayment(uow, 101, 1, 5, 2, 300, at(2, 10));
            cashOperation(uow, 102, 100, "Продажа ключей", "Иванов", at(2, 20));
            // A negative amount is an expense; its ё is what the ё/е folding cases look for.
            cashOperation(uow, 103, -30, "Канцтовары, ёршики", {}, at(2, 5));
            // Midnight of the period's first day, the lower edge.
            cashOperation(uow, 104, 100, "Ремонт отопления", {}, at(2, 1, 0, 0));
            // A literal percent sign, so a typed "%" must match it rather than act as a wildcard.
            cashOperation(uow, 106, 10, "Скидка 50%", {}, at(2, 3));
            cashOperation(uow, 107, 20, "Взнос д'Артаньяна", {}, at(2, 2));
            // Midnight of 1 March: outside February, inside a 1 March period.
            duesPayment(uow, 105, 1, 10, 200, at(3, 1, 0, 0));
            // Marks these five non-cash, leaving 102 and 103 as the only cash rows; the kind and
            // flow cases rely on this split.
            for (int kod : {100, 101, 104, 106, 107})
                amend(uow, "PLATEZ", kod, {{"BEZNAL", 1}});
        });
    }

    // KOD of every row as the journal lists them.
    QList<int> listed(const CashJournalQuery& query, QString* total = nullptr) {
        const Result<RowSet> rows = openCashJournal(session, query);
        // A failed open yields {-1}, which no expected list holds, so a failure cannot pass as an
        // empty list.
        if (!rows)
            return {-1};
        if (total)
            *total = cashTotalText(*rows);
        QList<int> kods;
        for (int r = 0; r < rows->rowCount(); ++r)
            kods << rows->value(r, "KOD").toInt();
        return kods;
    }
};

// Both ends are inclusive days; the 29th because 2024 is a leap year.
const JournalPeriod kFebruary{QDate(2024, 2, 1), QDate(2024, 2, 29)};

}  // namespace

void TstCashJournal::period_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QList<int>>("kods");
    QTest::addColumn<QString>("total");
    QTest::newRow("month: 23:59 of the last day in, 00:00 of the next out")
        << kFebruary.from << kFebruary.to << QList<int>{100, 102, 101, 103, 106, 107, 104}
        << "Итоговая сумма: 1\u202F000,00";
    QTest::newRow("one day") << QDate(2024, 2, 29) << QDate(2024, 2, 29) << QList<int>{100}
                             << "Итоговая сумма: 500,00";
    QTest::newRow("next day from midnight")
        << QDate(2024, 3, 1) << QDate(2024, 3, 1) << QList<int>{105} << "Итоговая сумма: 200,00";
    // A reversed period gives an empty list and a zero total, not a failed open.
    QTest::newRow("по before с") << QDate(2024, 3, 1) << QDate(2024, 2, 1) << QList<int>{}
                                 << "Итоговая сумма: 0,00";
}

void TstCashJournal::period() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QList<int>, kods);
    QFETCH(QString, total);
    Journal j;
    QString shown;
    // An empty condition, so only the period selects.
    QCOMPARE(j.listed(CashJournalQuery{{}, JournalPeriod{from, to}}, &shown), kods);
    QCOMPARE(shown, total);
}

void TstCashJournal::selection_data() {
    using K = CashCriteria::Kind;
    using F = CashCriteria::Flow;
    QTest::addColumn<QString>("numGar");
    QTest::addColumn<QString>("purpose");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("flow");
    QTest::addColumn<QList<int>>("kods");
    QTest::addColumn<QString>("total");
    // The columns hold ints, so the enum values meaning no kind or flow filter are passed cast.
    const int all = int(K::All);
    const int any = int(F::All);
    // With blanks trimmed and case ignored, the whole resource name selects resource payment 101
    // (300), while 104 stays out.
    QTest::newRow("resource name with blanks and capitals selects by type")
        << ""
        << "  ОТОПЛЕНИЕ " << all << any << QList<int>{101} << "Итоговая сумма: 300,00";
    // A part of a name matches no type, only as a substring of purposes, so 104 alone.
    QTest::newRow("part of a name is a substring of the purposes")
        << ""
        << "Отопл" << all << any << QList<int>{104} << "Итоговая сумма: 100,00";
    // Matches the charge's purpose through payment 100; 107's "Взнос д'Артаньяна" has no "20".
    QTest::newRow("the dues charge's purpose")
        << ""
        << "взнос 20" << all << any << QList<int>{100} << "Итоговая сумма: 500,00";
    // Cash means not marked BEZNAL: 102 (+100) and 103 (−30), total 70.
    QTest::newRow("cash lists cash expenses too")
        << ""
        << "" << int(K::Cash) << any << QList<int>{102, 103} << "Итоговая сумма: 70,00";
    QTest::newRow("cash expenses")
        << ""
        << "" << int(K::Cash) << int(F::Expense) << QList<int>{103} << "Итоговая сумма: -30,00";
    // The five marked rows, all positive: 500 + 300 + 10 + 20 + 100 = 930.
    QTest::newRow("non-cash income")
        << ""
        << "" << int(K::NonCash) << int(F::Income) << QList<int>{100, 101, 106, 107, 104}
        << "Итоговая сумма: 930,00";
    // "12а" equals "12А" ignoring case: the two garage payments, 500 + 300; the cash operations
    // have no garage.
    QTest::newRow("garage number whole, any case")
        << "12а"
        << "" << all << any << QList<int>{100, 101} << "Итоговая сумма: 800,00";
    QTest::newRow("garage number is not a prefix")
        << "12"
        << "" << all << any << QList<int>{} << "Итоговая сумма: 0,00";
    QTest::newRow("percent typed is a percent sign")
        << ""
        << "%" << all << any << QList<int>{106} << "Итоговая сумма: 10,00";
    // No purpose holds an underscore, so the empty result shows "_" is not a one-character
    // wildcard.
    QTest::newRow("underscore typed is an underscore")
        << ""
        << "_" << all << any << QList<int>{} << "Итоговая сумма: 0,00";
    QTest::newRow("a quote is plain text")
        << ""
        << "д'а" << all << any << QList<int>{107} << "Итоговая сумма: 20,00";
    // е and ё match each other both ways, here and in the next row.
    QTest::newRow("ерш typed finds ёршики")
        << ""
        << "ерш" << all << any << QList<int>{103} << "Итоговая сумма: -30,00";
    QTest::newRow("рЁмонт typed finds Ремонт")
        << ""
        << "рЁмонт" << all << any << QList<int>{104} << "Итоговая сумма: 100,00";
    // A quote in the garage number still gives an empty list, not a failed open.
    QTest::newRow("a quote in the garage number")
        << "1'2"
        << "" << all << any << QList<int>{} << "Итоговая сумма: 0,00";
    QTest::newRow("text no purpose can hold")
        << ""
        << "漢字" << all << any << QList<int>{} << "Итоговая сумма: 0,00";
}

void TstCashJournal::selection() {
    QFETCH(QString, numGar);
    QFETCH(QString, purpose);
    QFETCH(int, kind);
    QFETCH(int, flow);
    QFETCH(QList<int>, kods);
    QFETCH(QString, total);
    Journal j;
    CashCriteria c;
    c.numGar = numGar;
    c.purpose = purpose;
    c.kind = CashCriteria::Kind(kind);
    c.flow = CashCriteria::Flow(flow);
    QString shown;
    // The criteria become a condition through buildCashCondition; the period stays February.
    QCOMPARE(j.listed(CashJournalQuery{buildCashCondition(c), kFebruary}, &shown), kods);
    QCOMPARE(shown, total);
}

void TstCashJournal::payer_data() {
    QTest::addColumn<int>("kod");  // a payment listed in February
    QTest::addColumn<QString>("payer");
    // On garage 1 Борисов is responsible, while Анисимов, added below with otv 0 and a later date,
    // is the newer owner.
    QTest::newRow("the responsible owner, though not the newest") << 100 << "Борисов";
    // Garage 2 has nobody responsible (0 and null), so the owner since 2022 wins over the one
    // since 2015.
    QTest::newRow("none responsible: the newest owner") << 110 << "Власов";
    QTest::newRow("no owners") << 120 << "";
    // Cash operations show their own payer text instead of an owner.
    QTest::newRow("cash operation: who paid") << 102 << "Иванов";
    QTest::newRow("cash operation without payer") << 103 << "";
}

void TstCashJournal::payer() {
    QFETCH(int, kod);
    QFETCH(QString, payer);
    Journal j;
    j.dm().unitOfWork([](UnitOfWork& uow) {
        owner(uow, 2, 1, "Анисимов", 0, {}, QDate(2023, 5, 1));
        garage(uow, 2, "7", 7);
        ownerSince(uow, 3, 2, "Власов", 0, QDateTime(QDate(2022, 1, 1), QTime(0, 0)));
        // A null otv counts as not responsible, like 0.
        ownerSince(uow, 4, 2, "Григорьев", QVariant(), QDateTime(QDate(2015, 1, 1), QTime(0, 0)));
        garage(uow, 3, "8", 8);
        duesPayment(uow, 110, 2, 10, 1, at(2, 7));
        duesPayment(uow, 120, 3, 10, 1, at(2, 8));
    });
    const Result<RowSet> rows = openCashJournal(j.session, CashJournalQuery{{}, kFebruary});
    QVERIFY(rows.ok());
    // The case's payment must be listed in February before its payer is read.
    const int row = rows->findRow("KOD", kod);
    QVERIFY(row >= 0);
    QCOMPARE(rows->value(row, "Otv").toString(), payer);
}

void TstCashJournal::total_data() {
    QTest::addColumn<QList<double>>("amounts");
    QTest::addColumn<QString>("total");
    QTest::newRow("empty") << QList<double>{} << "Итоговая сумма: 0,00";
    QTest::newRow("binary fractions add up to what was typed")
        << QList<double>{0.1, 0.2} << "Итоговая сумма: 0,30";
    // −129 199,86 + 34 457,01 − 0,05 = −94 742,90, with the minus before the grouped digits.
    QTest::newRow("net of large amounts")
        << QList<double>{-129199.86, 34457.01, -0.05} << "Итоговая сумма: -94\u202F742,90";
}

void TstCashJournal::total() {
    QFETCH(QList<double>, amounts);
    QFETCH(QString, total);
    RowSet rows;
    // A set holding only SUMMA is enough for cashTotalText.
    rows.addColumn("SUMMA", QMetaType(QMetaType::Double));
    for (double a : amounts)
        rows.appendRow({a});
    QCOMPARE(cashTotalText(rows), total);
}

void TstCashJournal::rowTone_data() {
    QTest::addColumn<QVariant>("summa");
    QTest::addColumn<QVariant>("beznal");
    QTest::addColumn<int>("tone");
    // Tone 1 is income paid in cash, −1 is any expense whatever its BEZNAL, and 0 is everything
    // else.
    QTest::newRow("cash income green") << QVariant(100.0) << QVariant(0) << 1;
    QTest::newRow("cash expense red") << QVariant(-30.0) << QVariant(0) << -1;
    QTest::newRow("non-cash expense red") << QVariant(-30.0) << QVariant(1) << -1;
    QTest::newRow("non-cash income plain") << QVariant(100.0) << QVariant(1) << 0;
    // Only an explicit 0 counts as cash: a null BEZNAL leaves income plain.
    QTest::newRow("flag not set plain") << QVariant(100.0) << QVariant() << 0;
}

void TstCashJournal::rowTone() {
    QFETCH(QVariant, summa);
    QFETCH(QVariant, beznal);
    QFETCH(int, tone);
    QCOMPARE(cashRowTone(summa, beznal), tone);
}

QTEST_GUILESS_MAIN(TstCashJournal)
#include "tst_cash_journal.moc"
