#include <QtTest>
#include "data/datasets.h"
#include "data/fb/db_error.h"
#include "data/fb/named_params.h"
#include "data/fb/statement.h"
#include "data/tdm.h"
#include "tests/support/test_db.h"

// The Firebird wrapper and the data module against real database files.
class TstDataModule : public QObject {
    Q_OBJECT

  private slots:
    void namedParams_data();
    void namedParams();
    void typedReadsAndNulls();
    void newKod_data();
    void newKod();
    void unitOfWorkRollsBackOnFailure();
    void keyCollisionBetweenCopiesIsRetried();
    void lockConflictIsReportedAtOnce();
    void fileHeldByAnotherProgramIsReportedPlainly();
    void datasetStatements();
    void settingsAndPriceCache();
};

void TstDataModule::namedParams_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("markers");
    QTest::newRow("plain") << "where A=:A and b=:bb"
                           << "where A=? and b=?" << QStringList{"A", "BB"};
    QTest::newRow("repeated") << ":X + :x"
                              << "? + ?" << QStringList{"X", "X"};
    QTest::newRow("inside quotes") << "where S=':NOT' and T=:T"
                                   << "where S=':NOT' and T=?" << QStringList{"T"};
    QTest::newRow("doubled quote") << "'it''s :a' || :B"
                                   << "'it''s :a' || ?" << QStringList{"B"};
    QTest::newRow("comments") << "-- :c\n/* :d */ :E"
                              << "-- :c\n/* :d */ ?" << QStringList{"E"};
}

void TstDataModule::namedParams() {
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QFETCH(QStringList, markers);
    const fb::ParsedSql parsed = fb::parseNamedParams(sql);
    QCOMPARE(parsed.sql, expected);
    QCOMPARE(parsed.markers, markers);
}

void TstDataModule::typedReadsAndNulls() {
    TestDb db;
    auto tdm = db.connect();
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 10));
    tdm->unitOfWork([&](UnitOfWork& uow) {
        uow.insert(ds::VldTab(), {{"KOD", 1},
                                  {"KOD_GAR", 7},
                                  {"FIO", QStringLiteral("Петров Пётр Ёлкин")},
                                  {"DOLA1", 1},
                                  {"DATPR", when},
                                  {"BIRTHDAY", QVariant()}});
    });
    const RowSet rows = tdm->open(ds::VldTab(), {{"KOD_GAR", 7}});
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.value(0, "FIO").toString(), QStringLiteral("Петров Пётр Ёлкин"));
    QCOMPARE(rows.value(0, "DATPR").toDateTime(), when);
    QCOMPARE(rows.value(0, "DOLA1").typeId(), int(QMetaType::Int));
    QVERIFY(rows.value(0, "BIRTHDAY").isNull());
    QCOMPARE(rows.value(0, "BIRTHDAY").typeId(), int(QMetaType::QDateTime));
    QVERIFY(rows.value(0, "DOLA2").isNull());
    QCOMPARE(rows.columnType(rows.columnIndex("DOLA2")).id(), int(QMetaType::Int));
}

void TstDataModule::newKod_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty table") << QList<int>{} << 1;
    QTest::newRow("1, 2, 7") << QList<int>{1, 2, 7} << 8;
}

void TstDataModule::newKod() {
    QFETCH(QList<int>, keys);
    QFETCH(int, expected);
    TestDb db;
    auto tdm = db.connect();
    tdm->unitOfWork([&](UnitOfWork& uow) {
        for (int k : keys)
            uow.insert(ds::Spr_L(), {{"KOD", k}, {"NAZV", QString::number(k)}});
    });
    QCOMPARE(tdm->newKod("SPR_L"), expected);
}

void TstDataModule::unitOfWorkRollsBackOnFailure() {
    TestDb db;
    auto tdm = db.connect();
    // The second insert fails (the key is taken): the first must not survive either.
    QVERIFY_THROWS_EXCEPTION(fb::DbError, tdm->unitOfWork([&](UnitOfWork& uow) {
        uow.insert(ds::Spr_VS(), {{"KOD", 1}, {"NAZV", "Кирпич"}});
        uow.insert(ds::Spr_VS(), {{"KOD", 1}, {"NAZV", "Металл"}});
    }));
    QCOMPARE(tdm->open(ds::Spr_VS()).rowCount(), 0);
}

void TstDataModule::keyCollisionBetweenCopiesIsRetried() {
    TestDb db;
    auto first = db.connect();
    auto second = db.connect();
    // Both copies read the same largest key; the first saves but has not committed yet.
    UnitOfWork pending(first->attachment());
    QCOMPARE(pending.insertNew(ds::Spr_NV(), {{"NAZV", "Взнос 2026"}}), 1);
    int used = 0;
    second->unitOfWork([&](UnitOfWork& uow) {
        used = uow.insertNew(ds::Spr_NV(), {{"NAZV", "Ремонт"}});
    });
    QCOMPARE(used, 2);
    pending.transaction().commit();
    const RowSet rows = first->open(ds::Spr_NV());
    QCOMPARE(rows.rowCount(), 2);
    QCOMPARE(rows.value(rows.findRow("KOD", 2), "NAZV").toString(), QStringLiteral("Ремонт"));
}

void TstDataModule::lockConflictIsReportedAtOnce() {
    TestDb db;
    auto first = db.connect();
    auto second = db.connect();
    UnitOfWork holder(first->attachment());
    holder.exec("update SETT set NUMP=NUMP+1 where KOD=1");
    try {
        second->unitOfWork(
            [&](UnitOfWork& uow) { uow.exec("update SETT set NUMP=NUMP+1 where KOD=1"); });
        QFAIL("an uncommitted change of another copy must be a lock conflict");
    } catch (const fb::DbError& e) {
        QCOMPARE(e.kind(), fb::ErrorKind::LockConflict);
    }
    holder.transaction().rollback();
}

void TstDataModule::fileHeldByAnotherProgramIsReportedPlainly() {
    TestDb db;
    // Another process opens the file with the embedded engine and keeps it for a while.
    QProcess other;
    other.start("isql-fb", {"-q", "-user", "SYSDBA", "-password", "x", db.path()});
    QVERIFY(other.waitForStarted());
    other.write("select count(*) from GAR;\nshell sleep 20;\n");
    QVERIFY(other.waitForReadyRead(10000));
    TDM second;
    try {
        second.connect(db.path());
        QFAIL("the file is held by another program");
    } catch (const fb::DbError& e) {
        QCOMPARE(e.kind(), fb::ErrorKind::DatabaseInUse);
        QCOMPARE(e.message(), QString::fromUtf8(kDatabaseInUseMessage));
    }
    QVERIFY(!second.isConnected());
    other.kill();
    other.waitForFinished();
}

void TstDataModule::datasetStatements() {
    QCOMPARE(ds::VldTab().deleteSql(), QStringLiteral("delete from VLAD where KOD=:KOD"));
    QCOMPARE(ds::SprCen().updateSql(),
             QStringLiteral("update SPRCEN set EE=:EE, HV=:HV, GV=:GV, OT=:OT where KOD=:KOD"));
    QCOMPARE(ds::Spr_L().insertSql(),
             QStringLiteral("insert into SPR_L (KOD, NAZV) values (:KOD, :NAZV)"));
    QVERIFY(ds::NachRes(4).selectSql.contains("TIPRES=4 and KOD_GAR=:KOD_GAR"));
    QCOMPARE(ds::PlatezRes(5).name, QStringLiteral("Platez_Otopl"));
    // Every statement of the data module prepares against the real schema.
    TestDb db;
    auto tdm = db.connect();
    const QList<const DatasetDef*> all = {
        &ds::MDat(),       &ds::SprCen(),  &ds::Spr_VP(),   &ds::Spr_L(),     &ds::Spr_VS(),
        &ds::Spr_NV(),     &ds::Usr(),     &ds::Sett(),     &ds::VldTab(),    &ds::Gar(),
        &ds::PropTab(),    &ds::AvtoTab(), &ds::Nachis(),   &ds::Platez_CV(), &ds::NachRes(2),
        &ds::PlatezRes(3), &ds::Platez(),  &ds::UsrLogIn(), &ds::Pokaz(),     &ds::dbDelNachisl()};
    UnitOfWork uow(tdm->attachment(), fb::TxMode::ReadOnly);
    for (const DatasetDef* d : all) {
        fb::Statement select(uow.transaction(), d->selectSql);
        if (d->table.isEmpty() || d->columns.isEmpty())
            continue;
        fb::Statement update(uow.transaction(), d->updateSql());
        QCOMPARE(update.parameterNames().size(), d->columns.size() + 1);
    }
}

void TstDataModule::settingsAndPriceCache() {
    TestDb db;
    auto tdm = db.connect();
    tdm->unitOfWork([&](UnitOfWork& uow) {
        uow.update(ds::SprCen(), {{"KOD", 1}, {"EE", 5.5}, {"HV", 0}, {"GV", 12.25}, {"OT", 1}});
    });
    tdm->reopenPrices();
    QCOMPARE(tdm->prices().EE, 5.5);
    QCOMPARE(tdm->prices().forResource(3), 0.0);
    QCOMPARE(tdm->prices().forResource(4), 12.25);
    tdm->reopenSett();
    QCOMPARE(tdm->sett().value("KOD").toInt(), 1);
}

QTEST_GUILESS_MAIN(TstDataModule)
#include "tst_data_module.moc"
