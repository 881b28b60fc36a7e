#include <QtTest>
#include <algorithm>
#include "card/card_columns.h"
#include "card/card_lists.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The owners, passes and cars lists of the card: each follows the row focused above it and
// shows only the card's garage; their columns, texts and tones.
class TstCardLists : public QObject {
    Q_OBJECT

  private slots:
    void listsFollowTheirMasters();
    void columnsAndTexts();
    void tones();
};

namespace {

const QDate kToday(2024, 3, 1);  // the test session's clock

// Garage 1: owner 1 (responsible, acquired 2020) with pass 12 and car 23 on it; owner 2
// (acquired 2022, gave the garage up in 2023) with pass 10 (ended yesterday, cars 20 and
// 21) and pass 11 (no end, car 22). Garage 2: owner 3 with pass 13 and car 24.
void fill(TDM& dm) {
    dm.unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "1", 1);
        garage(uow, 2, "2", 2);
        owner(uow, 1, 1, "Нынешний", 1, {}, QDate(2020, 1, 1));
        owner(uow, 2, 1, "Бывший", 0, {}, QDate(2022, 1, 1), QDate(2023, 1, 1));
        owner(uow, 3, 2, "Чужой", 1);
        pass(uow, 10, 1, "C-10", 2, kToday.addDays(-1));
        pass(uow, 11, 1, "C-11", 2);
        pass(uow, 12, 1, "C-12", 1, kToday);
        pass(uow, 13, 2, "C-13", 3);
        car(uow, 20, 1, "А020АА", 10);
        car(uow, 21, 1, "А021АА", 10);
        car(uow, 22, 1, "А022АА", 11);
        car(uow, 23, 1, "А023АА", 12);
        car(uow, 24, 2, "А024АА", 13);
    });
}

QList<int> keys(const RowSet& rows) {
    QList<int> out;
    for (int row = 0; row < rows.rowCount(); ++row)
        out << rows.value(row, "KOD").toInt();
    return out;
}

QList<int> sorted(QList<int> list) {
    std::sort(list.begin(), list.end());
    return list;
}

}  // namespace

void TstCardLists::listsFollowTheirMasters() {
    TestSession s;
    fill(s.dm());
    CardLists lists(s.dm());
    QVERIFY(!lists.showGarage(1).hasMessage());
    QCOMPARE(keys(lists.ownerRows()), (QList<int>{2, 1}));  // newest acquisition first
    QCOMPARE(lists.focusedOwner(), std::optional<int>(2));
    QCOMPARE(sorted(keys(lists.passRows())), (QList<int>{10, 11}));
    const int passRow = lists.passRows().findRow("KOD", 10);
    QVERIFY(!lists.focusPass(passRow).hasMessage());
    QCOMPARE(keys(lists.carRows()), (QList<int>{20, 21}));
    lists.focusCar(1);
    QCOMPARE(lists.focusedCar(), std::optional<int>(21));

    QVERIFY(!lists.focusOwner(1).hasMessage());
    QCOMPARE(keys(lists.passRows()), QList<int>{12});
    QCOMPARE(keys(lists.carRows()), QList<int>{23});

    // Re-read after a dialog: the focus goes back to the row it names.
    QVERIFY(!lists.reloadOwners(2).hasMessage());
    QCOMPARE(lists.focusedOwner(), std::optional<int>(2));
    QVERIFY(!lists.reloadPasses(11).hasMessage());
    QCOMPARE(lists.focusedPass(), std::optional<int>(11));
    QCOMPARE(keys(lists.carRows()), QList<int>{22});

    // A garage without owners shows nothing below.
    QVERIFY(!lists.showGarage(3).hasMessage());
    QVERIFY(keys(lists.ownerRows()).isEmpty());
    QVERIFY(keys(lists.passRows()).isEmpty());
    QVERIFY(keys(lists.carRows()).isEmpty());
    QVERIFY(!lists.focusedOwner());
    QVERIFY(!lists.reloadPasses().hasMessage());  // not the passes of the garage before
    QVERIFY(keys(lists.passRows()).isEmpty());

    QVERIFY(!lists.showGarage(2).hasMessage());
    QCOMPARE(keys(lists.carRows()), QList<int>{24});
    lists.clear();
    QVERIFY(keys(lists.ownerRows()).isEmpty());
    QVERIFY(keys(lists.carRows()).isEmpty());
    QVERIFY(!lists.focusedPass());
}

// Every column of the tables stands on a field of the rows the lists give, and the
// calculated ones read as the grids show them.
void TstCardLists::columnsAndTexts() {
    TestSession s;
    fill(s.dm());
    CardLists lists(s.dm());
    QVERIFY(!lists.showGarage(1).hasMessage());
    QVERIFY(!lists.focusOwner(1).hasMessage());
    const RowSet owners = lists.ownerRows();
    const RowSet passes = lists.passRows();
    const RowSet cars = lists.carRows();
    const std::pair<const std::vector<CardColumn>*, const RowSet*> tables[] = {
        {&ownerColumns(), &owners}, {&passColumns(), &passes}, {&carColumns(), &cars}};
    for (const auto& [columns, rows] : tables)
        for (const CardColumn& c : *columns) {
            QVERIFY2(rows->hasColumn(c.field), c.field);
            QVERIFY2(rows->hasColumn(c.sortField), c.sortField);
        }
    QCOMPARE(modelColumns(ownerColumns()).size(), int(ownerColumns().size()));

    const int current = owners.findRow("KOD", 1);
    QCOMPARE(owners.value(current, "OtvStr").toString(), QString("Отв-й"));
    QCOMPARE(owners.value(current, "Dola").toString(), QString("/"));
    QCOMPARE(owners.value(current, "DatPrS").toString(), QString("01.01.2020"));
    QCOMPARE(owners.value(owners.findRow("KOD", 2), "OtvStr").toString(), QString());
    QCOMPARE(passes.value(0, "NumStr").toString(), QString("Пропуск №12"));
}

// A former owner is greyed; a pass is red from the day after its last day, never without one.
void TstCardLists::tones() {
    TestSession s;
    fill(s.dm());
    CardLists lists(s.dm());
    QVERIFY(!lists.showGarage(1).hasMessage());
    const RowSet owners = lists.ownerRows();
    QVERIFY(ownerGreyed(owners, owners.findRow("KOD", 2)));
    QVERIFY(!ownerGreyed(owners, owners.findRow("KOD", 1)));

    const RowSet passes = lists.passRows();
    QCOMPARE(passTone(passes, passes.findRow("KOD", 10), kToday), -1);  // ended yesterday
    QCOMPARE(passTone(passes, passes.findRow("KOD", 11), kToday), 0);   // no end
    QCOMPARE(passTone(passes, passes.findRow("KOD", 11), kToday.addYears(50)), 0);
    QVERIFY(!lists.focusOwner(owners.findRow("KOD", 1)).hasMessage());
    const RowSet lastDay = lists.passRows();
    QCOMPARE(passTone(lastDay, 0, kToday), 0);  // its last day is today
    QCOMPARE(passTone(lastDay, 0, kToday.addDays(1)), -1);
}

QTEST_GUILESS_MAIN(TstCardLists)
#include "tst_card_lists.moc"
