/*
 * Checks that detail LiveDatasets reload from their master's current row through DetailLink
 * chains: owners filtered by garage drive passes, and passes drive cars. One unit of work fills
 * the test database, then the owners' garage parameter is changed and reopened, and the rows each
 * detail holds are compared. The test also shows that a disabled link leaves its detail as it was
 * until follow() is called.
 */
#include <QtTest>
#include "data/datasets.h"
#include "data/live_dataset.h"
#include "data/tdm.h"
#include "tests/support/rows.h"
#include "tests/support/test_db.h"

using namespace fixture;

// Detail lists follow their master row: garage -> owners -> passes -> cars.
class TstLiveDataset : public QObject {
    Q_OBJECT

  private slots:
    void detailsFollowTheMasterRow();
};

void TstLiveDataset::detailsFollowTheMasterRow() {
    TestDb db;
    auto tdm = db.connect();
    // Garage 20's owner has two passes, dated 2020 and 2024, and only pass 3 is given a car.
    tdm->unitOfWork([&](UnitOfWork& uow) {
        owner(uow, 1, 10, "Первый", 1);
        owner(uow, 2, 20, "Второй", 1);
        ownerPass(uow, 1, 10, 1, 5);
        ownerPass(uow, 2, 20, 2, 6, QDate(2020, 1, 1));
        ownerPass(uow, 3, 20, 2, 7, QDate(2024, 1, 1));
        passCar(uow, 1, 20, 3, "А1");
    });
    LiveDataset owners(*tdm, ds::VldTab());
    LiveDataset passes(*tdm, ds::PropTab());
    LiveDataset cars(*tdm, ds::AvtoTab());
    DetailLink ownerPasses(owners, passes, "KOD", "KOD_VLAD");
    DetailLink passCars(passes, cars, "KOD", "KOD_PROP");

    owners.setParam("KOD_GAR", 20);
    owners.reopen();
    QCOMPARE(owners.field("FIO").toString(), QStringLiteral("Второй"));
    QCOMPARE(passes.rows().rowCount(), 2);
    QCOMPARE(passes.field("KOD").toInt(), 3);  // newest pass first
    QCOMPARE(cars.field("GOSNOM").toString(), QStringLiteral("А1"));

    // Row 1 is pass 2, which has no car, so passCars reloads cars empty.
    passes.setCurrentRow(1);
    QCOMPARE(cars.rows().rowCount(), 0);

    // Switched off while a window loads: the detail stays where it was.
    ownerPasses.setEnabled(false);
    owners.setParam("KOD_GAR", 10);
    owners.reopen();
    QCOMPARE(passes.rows().rowCount(), 2);
    ownerPasses.setEnabled(true);
    ownerPasses.follow();
    QCOMPARE(passes.rows().rowCount(), 1);
    QCOMPARE(passes.field("NUM").toInt(), 5);

    // Garage 99 has no owner: with no master row, each detail down the chain is closed.
    owners.setParam("KOD_GAR", 99);
    owners.reopen();
    QVERIFY(!passes.isOpen());
    QVERIFY(!cars.isOpen());
}

QTEST_GUILESS_MAIN(TstLiveDataset)
#include "tst_live_dataset.moc"
