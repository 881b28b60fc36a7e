/*
 * Tests the data generator. initTestCase fills one database with seed 1, and the read-only checks
 * share it: counts, owner rules, dues and payment consistency, readings, and receipt numbering.
 * Determinism is checked by filling two more template copies with seeds 1 and 2 and comparing
 * whole-database digests. Refusal is checked by filling the shared database again, which must
 * throw and leave its digest unchanged.
 */
#include "data/datasets.h"
#include "data/tdm.h"
#include "tests/support/test_db.h"
#include "tools/generator.h"

#include <QCryptographicHash>
#include <QtTest>
#include <memory>
#include <stdexcept>

namespace {

// Options are fixed, including today, so the same seed must produce the same rows on any day.
GenStats fill(TDM& dm, quint32 seed) {
    GenOptions o;
    o.garages = 50;
    o.years = 2;
    o.seed = seed;
    o.today = QDate(2025, 6, 15);
    return generate(dm.attachment(), o);
}

// Every row of every table the generator writes, in key order, folded into one digest.
QByteArray checksum(TDM& dm) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each listed table is ordered by KOD, so every one needs that column, and the row order feeds
    // the digest.
    for (const char* table : {"GAR", "VLAD", "PROP", "AVTO", "NACHISL", "NACHISL_RES", "PLATEZ",
                              "SPR_VP", "SPR_L", "SPR_VS", "SPR_NV", "MDAT", "SPRCEN", "SETT"}) {
        const RowSet rows =
            dm.select(QStringLiteral("select * from %1 order by KOD").arg(QLatin1String(table)));
        // The table name enters the digest, so moving rows from one table to another changes the
        // result.
        hash.addData(QByteArray(table));
        for (int r = 0; r < rows.rowCount(); ++r)
            for (int c = 0; c < rows.columnCount(); ++c)
                hash.addData((rows.value(r, c).toString() + u'\x1f').toUtf8());
    }
    return hash.result();
}

qlonglong count(TDM& dm, const char* sql) {
    return dm.scalar(QString::fromUtf8(sql)).toLongLong();
}

}  // namespace

class TstGenerator : public QObject {
    Q_OBJECT

    // One generated cooperative shared by the checks that only read it.
    std::unique_ptr<TestDb> db_;
    // Declared after db_, so it is destroyed first and the attachment closes before the file is
    // removed.
    std::unique_ptr<TDM> dm_;
    GenStats stats_;

  private slots:
    void initTestCase();
    void garagesAsAskedWithNumbersMatchingTheirDigits();
    void ownersAtMostOneResponsibleAndSomeGarageWithout();
    void duesHaveDebtorsAndOverpayers();
    void paymentsAndReadingsAreConsistent();
    void runningNumbersUniqueAndNextNumberAboveThem();
    void sameSeedGivesSameData();
    void refusesADatabaseWithGarages();
};

void TstGenerator::initTestCase() {
    db_ = std::make_unique<TestDb>();
    dm_ = db_->connect();
    // Every read-only check below depends on this fill having succeeded.
    stats_ = fill(*dm_, 1);
}

void TstGenerator::garagesAsAskedWithNumbersMatchingTheirDigits() {
    QCOMPARE(stats_.rows.value("GAR"), 50);
    const RowSet gar = dm_->select(QStringLiteral("select NUMGAR, NUMGARN from GAR"));
    QCOMPARE(gar.rowCount(), 50);
    int withLetters = 0;
    for (int r = 0; r < gar.rowCount(); ++r) {
        const QString numgar = gar.value(r, "NUMGAR").toString();
        QString digits;
        for (QChar c : numgar)
            if (c.isDigit())
                digits += c;
        // A number whose digits alone differ from the full text, such as "12А" giving "12", counts
        // as having letters.
        if (digits != numgar)
            ++withLetters;
        // NUMGARN must equal the number formed by the digits, and every number must contain at
        // least one digit.
        QVERIFY2(!digits.isEmpty() && gar.value(r, "NUMGARN").toInt() == digits.toInt(),
                 qPrintable(numgar));
    }
    QVERIFY(withLetters > 0);  // the check above covered numbers like "12А"
}

void TstGenerator::ownersAtMostOneResponsibleAndSomeGarageWithout() {
    // Counts garages with more than one row where OTV=1; the expected count is zero.
    QCOMPARE(count(*dm_,
                   "select count(*) from (select KOD_GAR from VLAD where OTV=1 "
                   "group by KOD_GAR having count(*)>1)"),
             0);
    QVERIFY(count(*dm_,
                  "select count(*) from GAR g where not exists "
                  "(select 1 from VLAD v where v.KOD_GAR=g.KOD and v.OTV=1)") > 0);
    // At least one former owner, with DATOT set, must be stored as not responsible.
    QVERIFY(count(*dm_, "select count(*) from VLAD where DATOT is not null and OTV=0") > 0);
}

void TstGenerator::duesHaveDebtorsAndOverpayers() {
    const RowSet reg = dm_->select(ds::registerSelect());  // fails if a garage had two OTV=1
    QCOMPARE(reg.rowCount(), 50);
    int debtors = 0, overpayers = 0;
    for (int r = 0; r < reg.rowCount(); ++r) {
        const double vznos = reg.value(r, "VZNOS").toDouble();
        // Balances within 0.005 of zero count as neither debt nor overpayment, so rounding noise
        // is ignored.
        debtors += vznos < -0.005;
        overpayers += vznos > 0.005;
    }
    QVERIFY(debtors > 0);
    QVERIFY(overpayers > 0);
}

void TstGenerator::paymentsAndReadingsAreConsistent() {
    // A dues payment pays a charge of its own garage; what it pays beyond the charge is its
    // overpayment, so payments less overpayments never exceed the charge.
    QCOMPARE(count(*dm_,
                   "select count(*) from PLATEZ p where p.TIPOPER=1 and not exists "
                   "(select 1 from NACHISL n where n.KOD=p.KOD_NACH and "
                   "n.KOD_GAR=p.KOD_GAR)"),
             0);
    // coalesce makes an unpaid charge compare against 0, and 0.005 allows for rounding in the
    // sums.
    QCOMPARE(count(*dm_,
                   "select count(*) from NACHISL n where n.SUMMA + 0.005 < "
                   "(select coalesce(sum(p.SUMMA - p.PEREPLATA), 0) from PLATEZ p "
                   "where p.KOD_NACH=n.KOD)"),
             0);
    QCOMPARE(count(*dm_, "select count(*) from PLATEZ where TIPOPER=1 and PEREPLATA < 0"), 0);
    // Each reading starts where the previous one of its meter ended.
    QCOMPARE(count(*dm_,
                   "select count(*) from NACHISL_RES a where a.PREDPOK <> "
                   "(select b.NOVPOK from NACHISL_RES b where b.KOD = "
                   "(select max(c.KOD) from NACHISL_RES c where c.KOD_GAR=a.KOD_GAR and "
                   "c.TIPRES=a.TIPRES and c.KOD<a.KOD))"),
             0);
    // NACH must be non-negative and equal the meter's advance to within 1e-6.
    QCOMPARE(count(*dm_,
                   "select count(*) from NACHISL_RES where NACH < 0 or "
                   "abs(NACH - (NOVPOK - PREDPOK)) > 0.000001"),
             0);
    // A resource payment is worth its units at the price.
    QCOMPARE(count(*dm_,
                   "select count(*) from PLATEZ p, SPRCEN c where c.KOD=1 and "
                   "p.TIPOPER between 2 and 5 and abs(p.SUMMA - p.SUM_ED * decode("
                   "p.TIPOPER, 2, c.EE, 3, c.HV, 4, c.GV, c.OT)) > 0.005"),
             0);
    // At least one cash-desk expense, negative with no garage, must exist.
    QVERIFY(count(*dm_,
                  "select count(*) from PLATEZ where TIPOPER=6 and KOD_GAR=-1 and "
                  "SUMMA < 0") > 0);
}

void TstGenerator::runningNumbersUniqueAndNextNumberAboveThem() {
    const RowSet n = dm_->select(
        QStringLiteral("select count(*) as N, count(distinct NUMPP) as D, max(NUMPP) as MX, "
                       "(select NUMP from SETT where KOD=1) as NEXTNUM from PLATEZ"));
    QVERIFY(n.value(0, "N").toLongLong() > 0);
    // count(distinct) ignores nulls, so a missing NUMPP fails this check just as a repeated one
    // does.
    QCOMPARE(n.value(0, "D").toLongLong(), n.value(0, "N").toLongLong());
    // The next number kept in SETT must lie above every number already used.
    QVERIFY(n.value(0, "NEXTNUM").toInt() > n.value(0, "MX").toInt());
    // Numbers follow the dates.
    const RowSet byNumber =
        dm_->select(QStringLiteral("select NUMPP, DATPL from PLATEZ order by NUMPP"));
    // Equal dates are allowed; only a later number with an earlier date fails.
    for (int r = 1; r < byNumber.rowCount(); ++r)
        QVERIFY2(
            byNumber.value(r - 1, "DATPL").toDateTime() <= byNumber.value(r, "DATPL").toDateTime(),
            qPrintable(byNumber.value(r, "NUMPP").toString()));
}

void TstGenerator::sameSeedGivesSameData() {
    // Two fresh copies of the template, independent of the shared database.
    TestDb again, other;
    auto dmAgain = again.connect();
    auto dmOther = other.connect();
    fill(*dmAgain, 1);
    fill(*dmOther, 2);
    const QByteArray first = checksum(*dm_);
    QCOMPARE(checksum(*dmAgain), first);
    // A different seed must change at least one row.
    QVERIFY(checksum(*dmOther) != first);
}

void TstGenerator::refusesADatabaseWithGarages() {
    const QByteArray before = checksum(*dm_);
    // A database that already has garages must be refused with std::runtime_error.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, fill(*dm_, 3));
    // The refusal must come before any row is written.
    QCOMPARE(checksum(*dm_), before);
}

QTEST_GUILESS_MAIN(TstGenerator)
#include "tst_generator.moc"
