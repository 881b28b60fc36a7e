/*
 * Exercises the Firebird wrapper and the TDM data module against test databases: named-parameter
 * rewriting, typed reads and nulls, new-key choice, rollback, refusal of numbers that do not fit,
 * key collisions and lock conflicts between two connections, a file held elsewhere, the generated
 * dataset statements, and the price and settings caches. Each database test makes its own TestDb
 * and connects through it. It writes fixture rows inside tdm->unitOfWork, then reads them back
 * through open, scalar or findRow. Data-driven slots pair a _data method that adds columns and
 * rows with a test that QFETCHes them in the same order.
 */
#include <QtTest>
#include <limits>
#include "data/datasets.h"
#include "data/db_messages.h"
#include "data/fb/db_error.h"
#include "data/fb/named_params.h"
#include "data/fb/statement.h"
#include "data/tdm.h"
#include "tests/support/other_copy.h"
#include "tests/support/rows.h"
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
    void numbersAreNeverNarrowed_data();
    void numbersAreNeverNarrowed();
    void keyCollisionBetweenCopiesIsRetried();
    void lockConflictIsReportedAtOnce();
    void fileHeldByAnotherProgramIsReportedPlainly();
    void datasetStatements();
    void settingsAndPriceCache();
};

// Each row gives SQL with :name markers, the text expected once every marker outside quotes and
// comments becomes ?, and the marker names in order of appearance, upper-cased (:bb gives BB).
void TstDataModule::namedParams_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("markers");
    QTest::newRow("plain") << "where A=:A and b=:bb"
                           << "where A=? and b=?" << QStringList{"A", "BB"};
    // A name used twice yields two markers, and case is folded, so :X and :x both give X.
    QTest::newRow("repeated") << ":X + :x"
                              << "? + ?" << QStringList{"X", "X"};
    QTest::newRow("inside quotes") << "where S=':NOT' and T=:T"
                                   << "where S=':NOT' and T=?" << QStringList{"T"};
    // A doubled quote keeps the literal open, so :a inside it is text and only :B is replaced.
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
    // The 29th of February with seconds, so the round trip checks both the date and the time
    // parts.
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 10));
    tdm->unitOfWork([&](UnitOfWork& uow) {
        fixture::ownerSince(uow, 1, 7, QStringLiteral("Петров Пётр Ёлкин"), 1, when);
        // DOLA1 gets a value and BIRTHDAY gets an explicit null QVariant; DOLA2 is not named here.
        fixture::amend(uow, "VLAD", 1, {{"DOLA1", 1}, {"BIRTHDAY", QVariant()}});
    });
    const RowSet rows = tdm->open(ds::VldTab(), {{"KOD_GAR", 7}});
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.value(0, "FIO").toString(), QStringLiteral("Петров Пётр Ёлкин"));
    QCOMPARE(rows.value(0, "DATPR").toDateTime(), when);
    // A filled integer column comes back as QMetaType::Int, not as a wider type.
    QCOMPARE(rows.value(0, "DOLA1").typeId(), int(QMetaType::Int));
    QVERIFY(rows.value(0, "BIRTHDAY").isNull());
    // A null still carries its column's type: BIRTHDAY reads as a null QDateTime rather than an
    // untyped QVariant.
    QCOMPARE(rows.value(0, "BIRTHDAY").typeId(), int(QMetaType::QDateTime));
    QVERIFY(rows.value(0, "DOLA2").isNull());
    // The type of DOLA2 is known from the column even though its only value is null.
    QCOMPARE(rows.columnType(rows.columnIndex("DOLA2")).id(), int(QMetaType::Int));
}

void TstDataModule::newKod_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty table") << QList<int>{} << 1;
    // The next key is 1 for an empty table and otherwise one more than the largest key, so the gap
    // from 3 to 6 is not reused: keys 1, 2, 7 give 8.
    QTest::newRow("1, 2, 7") << QList<int>{1, 2, 7} << 8;
}

void TstDataModule::newKod() {
    QFETCH(QList<int>, keys);
    QFETCH(int, expected);
    TestDb db;
    auto tdm = db.connect();
    tdm->unitOfWork([&](UnitOfWork& uow) {
        // Each key becomes a SPR_L row named by its own number.
        for (int k : keys)
            fixture::directoryName(uow, ds::Spr_L(), k, QString::number(k));
    });
    QCOMPARE(tdm->newKod("SPR_L"), expected);
}

void TstDataModule::unitOfWorkRollsBackOnFailure() {
    TestDb db;
    auto tdm = db.connect();
    // The second insert fails (the key is taken): the first must not survive either.
    QVERIFY_THROWS_EXCEPTION(fb::DbError, tdm->unitOfWork([&](UnitOfWork& uow) {
        // Both inserts use key 1 in the same unit of work, so the second one raises fb::DbError
        // out of unitOfWork.
        fixture::directoryName(uow, ds::Spr_VS(), 1, "Кирпич");
        fixture::directoryName(uow, ds::Spr_VS(), 1, "Металл");
    }));
    // Zero rows shows the first insert was undone together with the failed second one.
    QCOMPARE(tdm->open(ds::Spr_VS()).rowCount(), 0);
}

// Lets fb::ErrorKind be stored in a QTest data column.
Q_DECLARE_METATYPE(fb::ErrorKind)

// Each row: the value written into SETT (INTEGER NUMP, or DOUBLE PRECISION SDLIN through a
// cast that gives the parameter the type named), what is stored, or the refusal.
void TstDataModule::numbersAreNeverNarrowed_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expr");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("stored");  // invalid: refused with kind
    // kind is compared only when stored is invalid; rows that store their value give K::Other,
    // which the test never reads.
    QTest::addColumn<fb::ErrorKind>("kind");
    using K = fb::ErrorKind;
    // A default QVariant is invalid, which the test reads as "must be refused".
    const QVariant refused;
    // Casting the parameter makes the engine describe it as a smallint, so the value must fit a
    // smallint even though SDLIN itself is a double.
    const QString smallint = "cast(:V as smallint)";
    // 32767 is the largest smallint and is stored, while 70000 exceeds it and is refused.
    QTest::newRow("smallint at its limit")
        << "SDLIN" << smallint << QVariant(32767) << QVariant(32767.0) << K::Other;
    QTest::newRow("70000 into smallint")
        << "SDLIN" << smallint << QVariant(70000) << refused << K::ValueOutOfRange;
    // 9999999999 is above the 32-bit INTEGER maximum of 2147483647.
    QTest::newRow("9999999999 into integer")
        << "NUMP"
        << ":V" << QVariant(9999999999LL) << refused << K::ValueOutOfRange;
    // Text is parsed: -2147483648 is the INTEGER minimum and is stored exactly. It is written as
    // -2147483647 - 1 because the literal 2147483648 does not fit an int.
    QTest::newRow("integer limit as text")
        << "NUMP"
        << ":V" << QVariant("-2147483648") << QVariant(-2147483647 - 1) << K::Other;
    // A fraction aimed at an integer column is refused, not rounded or truncated.
    QTest::newRow("fraction into integer")
        << "NUMP"
        << ":V" << QVariant(12.5) << refused << K::ValueOutOfRange;
    QTest::newRow("fraction text into integer")
        << "NUMP"
        << ":V" << QVariant("12.5") << refused << K::ValueOutOfRange;
    // Text that parses as no number gives InvalidValue rather than ValueOutOfRange.
    QTest::newRow("text that is no number")
        << "NUMP"
        << ":V" << QVariant("двенадцать") << refused << K::InvalidValue;
    // (0.1 + 0.2) * 10 is 3.0000000000000004 in doubles; this row expects it to be accepted as the
    // whole number 3.
    QTest::newRow("whole double with sum noise")
        << "NUMP"
        << ":V" << QVariant((0.1 + 0.2) * 10) << QVariant(3) << K::Other;
    // The largest quint64, 18446744073709551615, is above the signed 64-bit BIGINT maximum.
    QTest::newRow("unsigned beyond bigint")
        << "SDLIN"
        << "cast(:V as bigint)" << QVariant(std::numeric_limits<quint64>::max()) << refused
        << K::ValueOutOfRange;
    // NUMERIC(4,2) is held in a smallint of hundredths, NUMERIC(9,2) in an integer.
    QTest::newRow("numeric(4,2) at its limit")
        << "SDLIN"
        << "cast(:V as numeric(4,2))" << QVariant(327.67) << QVariant(327.67) << K::Other;
    // 400 needs 40000 hundredths, beyond the smallint limit of 32767, while 327.67 above is
    // exactly 32767 hundredths.
    QTest::newRow("400 into numeric(4,2)")
        << "SDLIN"
        << "cast(:V as numeric(4,2))" << QVariant(400) << refused << K::ValueOutOfRange;
    // 21474836.48 is 2147483648 hundredths, one past the INTEGER maximum.
    QTest::newRow("21474836.48 into numeric(9,2)")
        << "SDLIN"
        << "cast(:V as numeric(9,2))" << QVariant(21474836.48) << refused << K::ValueOutOfRange;
    // 1e300 exceeds the range of single-precision float, which ends near 3.4e38.
    QTest::newRow("1e300 into float")
        << "SDLIN"
        << "cast(:V as float)" << QVariant(1e300) << refused << K::ValueOutOfRange;
    QTest::newRow("infinity into double")
        << "SDLIN"
        << ":V" << QVariant(std::numeric_limits<double>::infinity()) << refused
        << K::ValueOutOfRange;
    // Infinity counts as out of range and NaN as an invalid value; neither is stored, even in a
    // double column.
    QTest::newRow("NaN into double")
        << "SDLIN"
        << ":V" << QVariant(std::numeric_limits<double>::quiet_NaN()) << refused << K::InvalidValue;
    // Number text aimed at a double column is parsed and stored.
    QTest::newRow("number text into double")
        << "SDLIN"
        << ":V" << QVariant("12.5") << QVariant(12.5) << K::Other;
}

void TstDataModule::numbersAreNeverNarrowed() {
    QFETCH(QString, column);
    QFETCH(QString, expr);
    QFETCH(QVariant, value);
    QFETCH(QVariant, stored);
    QFETCH(fb::ErrorKind, kind);
    TestDb db;
    auto tdm = db.connect();
    const QString read = QString("select %1 from SETT where KOD=1").arg(column);
    // The value read first lets a refusal be checked as leaving the row unchanged.
    const QVariant before = tdm->scalar(read);
    try {
        tdm->unitOfWork([&](UnitOfWork& uow) {
            uow.exec(QString("update SETT set %1=%2 where KOD=1").arg(column, expr),
                     {{"V", value}});
        });
        // Reaching this line means the update was committed, which fails the rows marked as
        // refused.
        QVERIFY2(stored.isValid(), "the value must be refused");
        // Compared as doubles so that INTEGER and DOUBLE PRECISION columns are checked the same
        // way.
        QCOMPARE(tdm->scalar(read).toDouble(), stored.toDouble());
    } catch (const fb::DbError& e) {
        QVERIFY2(!stored.isValid(), qPrintable(e.message()));
        QCOMPARE(e.kind(), kind);
        QVERIFY(e.codes().empty());  // refused while binding, before the engine saw it
        // A refusal's user text begins with the word "Значение " (value).
        QVERIFY(userMessage(e).startsWith("Значение "));
        // The row still holds exactly what it held before the refused update.
        QCOMPARE(tdm->scalar(read), before);
    }
}

void TstDataModule::keyCollisionBetweenCopiesIsRetried() {
    TestDb db;
    auto first = db.connect();
    auto second = db.connect();
    // Both copies read the same largest key; the first saves but has not committed yet.
    UnitOfWork pending(first->attachment());
    // insertNew picks the key itself: 1 in an empty table.
    QCOMPARE(pending.insertNew(ds::Spr_NV(), {{"NAZV", "Взнос 2026"}}), 1);
    int used = 0;
    second->unitOfWork([&](UnitOfWork& uow) {
        // The second connection is expected to collide on key 1 with the pending row and retry;
        // the check below confirms it ends on 2.
        used = uow.insertNew(ds::Spr_NV(), {{"NAZV", "Ремонт"}});
    });
    QCOMPARE(used, 2);
    // Only after this commit is the first row visible, so both rows are counted below.
    pending.transaction().commit();
    const RowSet rows = first->open(ds::Spr_NV());
    QCOMPARE(rows.rowCount(), 2);
    // findRow locates the row by key, so the check does not depend on row order.
    QCOMPARE(rows.value(rows.findRow("KOD", 2), "NAZV").toString(), QStringLiteral("Ремонт"));
}

void TstDataModule::lockConflictIsReportedAtOnce() {
    TestDb db;
    auto second = db.connect();
    // LockedRow keeps row 1 of SETT changed and uncommitted for as long as it lives, which here is
    // to the end of the test.
    const LockedRow held(db, "SETT", 1);
    try {
        // The update must fail with LockConflict straight away. A wait would hang the test,
        // because held is released only at the end of the scope.
        second->unitOfWork(
            [&](UnitOfWork& uow) { uow.exec("update SETT set NUMP=NUMP+1 where KOD=1"); });
        QFAIL("an uncommitted change of another copy must be a lock conflict");
    } catch (const fb::DbError& e) {
        QCOMPARE(e.kind(), fb::ErrorKind::LockConflict);
    }
}

void TstDataModule::fileHeldByAnotherProgramIsReportedPlainly() {
    TestDb db;
    // HeldFile takes the database file as another program would. held() confirms it took the file,
    // since otherwise the test would prove nothing.
    const HeldFile other(db.path());
    QVERIFY(other.held());
    // A bare TDM rather than one from db.connect, so its connected state can be checked after the
    // failure.
    TDM second;
    try {
        second.connect(db.path());
        QFAIL("the file is held by another program");
    } catch (const fb::DbError& e) {
        QCOMPARE(e.kind(), fb::ErrorKind::DatabaseInUse);
        QVERIFY(userMessage(e).startsWith(QString::fromUtf8(kDatabaseInUseMessage)));
    }
    // A failed connect leaves the module disconnected.
    QVERIFY(!second.isConnected());
}

void TstDataModule::datasetStatements() {
    // Statements are generated from the dataset's table and columns: delete and update key on KOD,
    // and insert lists KOD first.
    QCOMPARE(ds::VldTab().deleteSql(), QStringLiteral("delete from VLAD where KOD=:KOD"));
    QCOMPARE(ds::SprCen().updateSql(),
             QStringLiteral("update SPRCEN set EE=:EE, HV=:HV, GV=:GV, OT=:OT where KOD=:KOD"));
    QCOMPARE(ds::Spr_L().insertSql(),
             QStringLiteral("insert into SPR_L (KOD, NAZV) values (:KOD, :NAZV)"));
    // NachRes takes a resource number that goes into its select, and PlatezRes(5) gets its own
    // dataset name.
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
    // One read-only transaction is enough because statements are only prepared here, never
    // executed.
    UnitOfWork uow(tdm->attachment(), fb::TxMode::ReadOnly);
    for (const DatasetDef* d : all) {
        fb::Statement select(uow.transaction(), d->selectSql);
        // Datasets without a table or a column list get no generated update, so only their select
        // is prepared.
        if (d->table.isEmpty() || d->columns.isEmpty())
            continue;
        fb::Statement update(uow.transaction(), d->updateSql());
        // The update sets each column once and adds KOD in its where clause, hence columns + 1:
        // SprCen's four columns give five parameters.
        QCOMPARE(update.parameterNames().size(), d->columns.size() + 1);
    }
}

void TstDataModule::settingsAndPriceCache() {
    TestDb db;
    auto tdm = db.connect();
    tdm->unitOfWork([&](UnitOfWork& uow) {
        // Row 1 of SPRCEN gets one price in each column.
        uow.update(ds::SprCen(), {{"KOD", 1}, {"EE", 5.5}, {"HV", 0}, {"GV", 12.25}, {"OT", 1}});
    });
    // The price cache holds what it last read, so it is reopened after the write and before the
    // checks.
    tdm->reopenPrices();
    // forResource(2) reads EE, 3 reads HV and 4 reads GV, as the values written above show.
    QCOMPARE(tdm->prices().forResource(2), 5.5);
    QCOMPARE(tdm->prices().forResource(3), 0.0);
    QCOMPARE(tdm->prices().forResource(4), 12.25);
    // reopenSett reloads the settings row, whose KOD is 1, the same SETT row the other tests
    // update.
    tdm->reopenSett();
    QCOMPARE(tdm->sett().value("KOD").toInt(), 1);
}

QTEST_GUILESS_MAIN(TstDataModule)
#include "tst_data_module.moc"
