#include <QtTest>
#include "data/datasets.h"
#include "data/fb/attachment.h"
#include "data/tdm.h"
#include "register/register_query.h"
#include "tests/support/rows.h"
#include "tests/support/test_db.h"
#include "tools/generator.h"

using namespace fixture;

// The register's search: every criterion, their combination, typed text that must match
// only literally, and the set-wise debtor filter against the per-garage walk.
class TstRegisterQuery : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void criteria_data();
    void criteria();
    void nothingToSearch();
    void debtorsAsThePerGarageWalk();
    void debtorsOnAGeneratedCooperative();
    void debtorSetFixedUntilNextSearch();
    void twoResponsibleOwners();

  private:
    QList<int> found(const RegisterCriteria& c);
    std::unique_ptr<TestDb> db_;
    std::unique_ptr<TDM> tdm_;
};

Q_DECLARE_METATYPE(RegisterCriteria)

namespace {

// Five garages with mixed debts:
//  1 "12"   settled dues, overpaid electricity; owners ИВАНОВ (not responsible) and
//           ПЕТРОВ (responsible, veteran); pass "A%B-100", car "А123ВС"
//  2 "112"  owes dues
//  3 "12А"  owes heating; one owner, not responsible
//  4 "7"    type "it's_50%"; dues 0.1 + 0.2 charged, 0.3 paid: settled, though the
//           doubles leave -5.5e-17; owner Семенов, responsible
//  5 "9"    type with a backslash; owes hot water, overpaid cold water; owner ФЁДОРОВ,
//           responsible
// plus a cash-desk operation without a garage.
void fill(TDM& tdm) {
    tdm.unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "12", 12, "Кирпичный");
        garage(uow, 2, "112", 112, "Металлический");
        garage(uow, 3, "12А", 12, "кирпичный гараж");
        garage(uow, 4, "7", 7, "it's_50%");
        garage(uow, 5, "9", 9, "Кирпич\\блок");
        owner(uow, 1, 1, "ИВАНОВ И.И.", 0);
        owner(uow, 2, 1, "ПЕТРОВ П.П.", 1, "Ветеран труда");
        owner(uow, 3, 2, "СИДОРОВ С.С.", 1);
        owner(uow, 4, 3, "КУЗНЕЦОВ К.К.", 0, "Инвалид");
        owner(uow, 5, 5, "ФЁДОРОВ Ф.Ф.", 1);
        owner(uow, 6, 4, "Семенов С.С.", 1);
        pass(uow, 1, 1, "A%B-100");
        pass(uow, 2, 2, "AXB-200");
        car(uow, 1, 1, "А123ВС");
        car(uow, 2, 2, "В777ОР");
        charge(uow, 1, 1, 1000);
        payment(uow, 1, 1, 1, 1000);
        reading(uow, 1, 1, 2, 100);
        payment(uow, 2, 1, 2, 150);
        charge(uow, 2, 2, 500);
        payment(uow, 3, 2, 1, 200);
        reading(uow, 2, 3, 5, 10);
        payment(uow, 4, 3, 5, 5);
        charge(uow, 3, 4, 0.1);
        charge(uow, 4, 4, 0.2);
        payment(uow, 5, 4, 1, 0.3);
        reading(uow, 3, 5, 4, 1);
        payment(uow, 6, 5, 4, 0.99);
        payment(uow, 7, 5, 3, 12);
        cashOperation(uow, 8, 5000, "Ремонт крыши");
    });
}

RegisterCriteria text(QString RegisterCriteria::*field, const QString& value) {
    RegisterCriteria c;
    c.*field = value;
    return c;
}

}  // namespace

void TstRegisterQuery::initTestCase() {
    db_ = std::make_unique<TestDb>();
    tdm_ = db_->connect();
    fill(*tdm_);
}

QList<int> TstRegisterQuery::found(const RegisterCriteria& c) {
    const std::optional<MainSQL> q = startRegisterSearch(*tdm_, c);
    if (!q)
        return {};
    const RowSet rows = tdm_->select(q->sql, q->params);
    QList<int> kods;
    for (int r = 0; r < rows.rowCount(); ++r)
        kods.append(rows.value(r, "KOD").toInt());
    return kods;
}

static QSet<int> asSet(const QList<int>& list) {
    return QSet<int>(list.begin(), list.end());
}

void TstRegisterQuery::criteria_data() {
    using C = RegisterCriteria;
    QTest::addColumn<RegisterCriteria>("criteria");
    QTest::addColumn<QSet<int>>("expected");
    QTest::newRow("number 12 whole") << text(&C::numGar, "12") << QSet<int>{1};
    QTest::newRow("number 112") << text(&C::numGar, "112") << QSet<int>{2};
    QTest::newRow("number 12а lower") << text(&C::numGar, "12а") << QSet<int>{3};
    QTest::newRow("number 12А upper") << text(&C::numGar, "12А") << QSet<int>{3};
    QTest::newRow("type кирп") << text(&C::vidStr, "кирп") << QSet<int>{1, 3, 5};
    QTest::newRow("type КИРПИЧНЫЙ") << text(&C::vidStr, "КИРПИЧНЫЙ") << QSet<int>{1, 3};
    QTest::newRow("owner иван, not responsible") << text(&C::owner, "иван") << QSet<int>{1};
    // Ё and Е are one letter to a search, whichever was stored and whichever typed.
    QTest::newRow("owner федоров finds ФЁДОРОВ") << text(&C::owner, "федоров") << QSet<int>{5};
    QTest::newRow("owner фёдоров finds ФЁДОРОВ") << text(&C::owner, "фёдоров") << QSet<int>{5};
    QTest::newRow("owner СЕМЁНОВ finds Семенов") << text(&C::owner, "СЕМЁНОВ") << QSet<int>{4};
    QTest::newRow("benefit ветеран") << text(&C::lgota, "ветеран") << QSet<int>{1};
    QTest::newRow("benefit of a former owner") << text(&C::lgota, "ИНВАЛ") << QSet<int>{3};
    QTest::newRow("pass card") << text(&C::card, "b-1") << QSet<int>{1};
    QTest::newRow("car а123") << text(&C::gosNom, "а123") << QSet<int>{1};
    QTest::newRow("quote in owner") << text(&C::owner, "' or 1=1 --") << QSet<int>{};
    QTest::newRow("quote in number") << text(&C::numGar, "' or ''='") << QSet<int>{};
    QTest::newRow("quote in type") << text(&C::vidStr, "it's") << QSet<int>{4};
    QTest::newRow("percent") << text(&C::vidStr, "%") << QSet<int>{4};
    QTest::newRow("underscore") << text(&C::vidStr, "_") << QSet<int>{4};
    QTest::newRow("percent in a card") << text(&C::card, "%") << QSet<int>{1};
    QTest::newRow("backslash") << text(&C::vidStr, "\\") << QSet<int>{5};
    QTest::newRow("underscore in a number") << text(&C::numGar, "1_") << QSet<int>{};
    QTest::newRow("beyond WIN1251") << text(&C::owner, "иван😀") << QSet<int>{};
    QTest::newRow("longer than any column") << text(&C::owner, QString(1200, 'a')) << QSet<int>{};
    C debtors;
    debtors.debtors = true;
    QTest::newRow("debtors") << debtors << QSet<int>{2, 3, 5};
    C noOtv;
    noOtv.noResponsible = true;
    QTest::newRow("no responsible owner") << noOtv << QSet<int>{3};
    C combined = text(&C::vidStr, "кирп");
    combined.debtors = true;
    QTest::newRow("кирп and debtors") << combined << QSet<int>{3, 5};
    C all = combined;
    all.owner = "кузнец";
    all.noResponsible = true;
    QTest::newRow("four criteria") << all << QSet<int>{3};
}

void TstRegisterQuery::criteria() {
    QFETCH(RegisterCriteria, criteria);
    QFETCH(QSet<int>, expected);
    const QList<int> kods = found(criteria);
    QCOMPARE(asSet(kods), expected);
    // A garage matching through several owners or passes is still listed once.
    QCOMPARE(asSet(kods).size(), kods.size());
}

void TstRegisterQuery::nothingToSearch() {
    RegisterCriteria blank;
    blank.numGar = "   ";
    blank.owner = "\t";
    QVERIFY(!registerSearchQuery(blank).has_value());
    // The reset query is the register statement itself and lists everyone.
    QCOMPARE(registerResetQuery().sql, ds::registerSelect());
    QCOMPARE(tdm_->select(registerResetQuery().sql).rowCount(), 5);
    // Typed text travels as a parameter, exactly as typed and lower-cased.
    const auto q = registerSearchQuery(text(&RegisterCriteria::owner, " Иван_% "));
    QVERIFY(q.has_value());
    QVERIFY(!q->sql.contains("Иван", Qt::CaseInsensitive));
    QCOMPARE(q->params.value("P3").toString(), QString(R"(% иван\_\% %)"));
}

void TstRegisterQuery::debtorsAsThePerGarageWalk() {
    const QString list = debtorListPerGarage(*tdm_);
    QCOMPARE(list, QString("2,3,5"));
    RegisterCriteria c;
    c.debtors = true;
    QCOMPARE(asSet(found(c)), keysOfList(list));

    // Nobody owes: the walk gives "0" and the filter an empty register.
    TestDb empty;
    auto tdm = empty.connect();
    tdm->unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "1", 1);
        charge(uow, 1, 1, 100);
        payment(uow, 1, 1, 1, 100);
    });
    QCOMPARE(debtorListPerGarage(*tdm), QString("0"));
    const auto q = startRegisterSearch(*tdm, c);
    QCOMPARE(tdm->select(q->sql, q->params).rowCount(), 0);
}

void TstRegisterQuery::debtorsOnAGeneratedCooperative() {
    TestDb db;
    auto tdm = db.connect();
    GenOptions options;
    options.garages = 200;
    options.years = 2;
    options.seed = 7;
    options.today = QDate(2024, 6, 15);
    generate(tdm->attachment(), options);

    RegisterCriteria c;
    c.debtors = true;
    const auto q = startRegisterSearch(*tdm, c);
    const RowSet rows = tdm->select(q->sql, q->params);
    QSet<int> setWise;
    for (int r = 0; r < rows.rowCount(); ++r)
        setWise.insert(rows.value(r, "KOD").toInt());
    const QSet<int> walked = keysOfList(debtorListPerGarage(*tdm));
    QCOMPARE(setWise, walked);
    // Both kinds of garage are there, or the comparison proves little.
    QVERIFY(!walked.isEmpty());
    QVERIFY(walked.size() < tdm->select("select KOD from GAR").rowCount());
}

// The debtor set is decided at "Найти": a later payment changes the balance shown, not
// the garages listed, until the next search; another connection keeps its own set.
void TstRegisterQuery::debtorSetFixedUntilNextSearch() {
    TestDb db;
    auto tdm = db.connect();
    fill(*tdm);
    RegisterCriteria c;
    c.debtors = true;
    const auto q = startRegisterSearch(*tdm, c);
    QVERIFY(q.has_value());
    auto kodsOf = [&](TDM& dm) {
        const RowSet rows = dm.select(q->sql, q->params);
        QSet<int> kods;
        for (int r = 0; r < rows.rowCount(); ++r)
            kods.insert(rows.value(r, "KOD").toInt());
        return kods;
    };
    QCOMPARE(kodsOf(*tdm), (QSet<int>{2, 3, 5}));

    tdm->unitOfWork([](UnitOfWork& uow) { payment(uow, 20, 2, 1, 300); });  // garage 2 pays up
    QCOMPARE(kodsOf(*tdm), (QSet<int>{2, 3, 5}));  // a refresh: same garages
    const RowSet rows = tdm->select(q->sql, q->params);
    QCOMPARE(rows.value(rows.findRow("KOD", 2), "VZNOS").toDouble(), 0.0);  // new balance

    auto other = db.connect();
    QCOMPARE(kodsOf(*other), QSet<int>{});  // the set belongs to the connection

    QVERIFY(startRegisterSearch(*tdm, c).has_value());
    QCOMPARE(kodsOf(*tdm), (QSet<int>{3, 5}));
}

// Data written by other tools may mark two owners responsible: the register still opens,
// and the row shows the first of them by key.
void TstRegisterQuery::twoResponsibleOwners() {
    TestDb db;
    auto tdm = db.connect();
    fill(*tdm);
    tdm->unitOfWork([](UnitOfWork& uow) { owner(uow, 9, 2, "АНДРЕЕВ А.А.", 1); });
    const RowSet rows = tdm->select(registerResetQuery().sql);
    QCOMPARE(rows.rowCount(), 5);
    QCOMPARE(rows.value(rows.findRow("KOD", 2), "OTV").toString(), QString("СИДОРОВ С.С."));
    QCOMPARE(rows.value(rows.findRow("KOD", 1), "OTV").toString(), QString("ПЕТРОВ П.П."));
    QVERIFY(rows.value(rows.findRow("KOD", 3), "OTV").isNull());
}

QTEST_GUILESS_MAIN(TstRegisterQuery)
#include "tst_register_query.moc"
