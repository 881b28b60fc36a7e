#include <QtTest>
#include "data/datasets.h"
#include "data/live_dataset.h"
#include "data/tdm.h"
#include "tests/support/test_db.h"

// Detail lists follow their master row: garage -> owners -> passes -> cars.
class TstLiveDataset : public QObject {
    Q_OBJECT

  private slots:
    void detailsFollowTheMasterRow();
};

void TstLiveDataset::detailsFollowTheMasterRow() {
    TestDb db;
    auto tdm = db.connect();
    tdm->unitOfWork([&](UnitOfWork& uow) {
        uow.insert(ds::VldTab(), {{"KOD", 1}, {"KOD_GAR", 10}, {"FIO", "Первый"}});
        uow.insert(ds::VldTab(), {{"KOD", 2}, {"KOD_GAR", 20}, {"FIO", "Второй"}});
        uow.insert(ds::PropTab(), {{"KOD", 1}, {"KOD_VLAD", 1}, {"KOD_GAR", 10}, {"NUM", 5}});
        uow.insert(ds::PropTab(), {{"KOD", 2},
                                   {"KOD_VLAD", 2},
                                   {"KOD_GAR", 20},
                                   {"NUM", 6},
                                   {"DATOT", QDate(2020, 1, 1)}});
        uow.insert(ds::PropTab(), {{"KOD", 3},
                                   {"KOD_VLAD", 2},
                                   {"KOD_GAR", 20},
                                   {"NUM", 7},
                                   {"DATOT", QDate(2024, 1, 1)}});
        uow.insert(ds::AvtoTab(), {{"KOD", 1}, {"KOD_PROP", 3}, {"KOD_GAR", 20}, {"GOSNOM", "А1"}});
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

    owners.setParam("KOD_GAR", 99);
    owners.reopen();
    QVERIFY(!passes.isOpen());
    QVERIFY(!cars.isOpen());
}

QTEST_GUILESS_MAIN(TstLiveDataset)
#include "tst_live_dataset.moc"
