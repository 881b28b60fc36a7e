/*
 * Tests sorting of the register: RegisterModel's header clicks, the RegisterSort keys behind them,
 * RowSet's multi-key sort, and the register read through loadRegister. Visible columns such as
 * NUMGAR and VznosS hold text, so a click sorts by a hidden typed companion (NUMGARN, VZNOS)
 * first. Earlier clicks stay on as lower keys, up to three, so ties keep the previous order. The
 * keys outlive setRows, which lets a reload keep the user's order.
 */
#include <QtTest>
#include "data/row_set_model.h"
#include "register/register_columns.h"
#include "register/register_model.h"
#include "register/register_sort.h"
#include "tests/support/rows.h"
#include "tests/support/test_db.h"

// Header-click sorting of the register and the grid's columns and tones.
class TstRegisterModel : public QObject {
    Q_OBJECT

  private slots:
    void headerClicks_data();
    void headerClicks();
    void sortKeys();
    void sortSurvivesReopen();
    void multiKeyRowSet();
    void loadedRegister();
};

namespace {

// Typed columns for registerRows; numbers must be stored as numbers so that they sort numerically.
const QMetaType kInt = QMetaType::fromType<int>();
const QMetaType kDouble = QMetaType::fromType<double>();
const QMetaType kText = QMetaType::fromType<QString>();

// Register rows as fetched. Balance texts would sort "+100" < "0" < "300" < "50".
RowSet registerRows() {
    // Kods 2 and 4 share NUMGARN 9, and kods 3 and 4 share owner А, which gives the ties the
    // multi-key cases need.
    RowSet rs;
    for (const char* c : {"KOD", "NN", "NUMGARN", "VZNOS"})
        rs.addColumn(c, QLatin1String(c) == "VZNOS" ? kDouble : kInt);
    for (const char* c : {"NUMGAR", "OTV", "VznosS"})
        rs.addColumn(c, kText);
    // Values follow the column order: KOD, NN, NUMGARN, VZNOS, then NUMGAR, OTV, VznosS.
    rs.appendRow({1, 1, 10, -300.0, "10", "Б", "300"});
    rs.appendRow({2, 2, 9, 100.0, "9", "В", "+100"});
    rs.appendRow({3, 3, 112, -50.0, "112", "А", "50"});
    rs.appendRow({4, 4, 9, 0.0, "9А", "А", "0"});
    return rs;
}

// kodAt is dereferenced because every row of these sets has a KOD.
QList<int> kods(const RegisterModel& m) {
    QList<int> out;
    for (int r = 0; r < m.rowCount(); ++r)
        out.append(*m.kodAt(r));
    return out;
}

void click(RegisterModel& m, const QString& field) {
    // headerClicked returns false for a column that cannot sort, and the test fails on that.
    QVERIFY(m.headerClicked(registerColumnOf(field)));
}

}  // namespace

void TstRegisterModel::headerClicks_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<int>>("order");
    // By NUMGARN: 9 (kod 2), 9 (kod 4, "9А"), 10, 112. As text, "112" would come before "9".
    QTest::newRow("number as integers") << QStringList{"NUMGAR"} << QList<int>{2, 4, 1, 3};
    QTest::newRow("number descending") << QStringList{"NUMGAR", "NUMGAR"} << QList<int>{3, 1, 4, 2};
    // By VZNOS: -300, -50, 0, 100, that is kods 1, 3, 4, 2, with the largest debt first.
    QTest::newRow("dues by balance") << QStringList{"VznosS"} << QList<int>{1, 3, 4, 2};
    QTest::newRow("dues descending") << QStringList{"VznosS", "VznosS"} << QList<int>{2, 4, 3, 1};
    QTest::newRow("owner, ties in fetch order") << QStringList{"OTV"} << QList<int>{3, 4, 1, 2};
    // After a NUMGAR click, the tie on А is broken by number: kod 4 (9) comes before kod 3 (112).
    QTest::newRow("owner, then the number kept")
        << QStringList{"NUMGAR", "OTV"} << QList<int>{4, 3, 1, 2};
    // Descending dues kept under the owner: within А, kod 4 (0) comes before kod 3 (-50).
    QTest::newRow("owner, then the balance kept")
        << QStringList{"VznosS", "VznosS", "OTV"} << QList<int>{4, 3, 1, 2};
    QTest::newRow("№п/п brings back fetch order")
        << QStringList{"OTV", "NN"} << QList<int>{1, 2, 3, 4};
    // The second NUMGAR click turns number descending even with a dues click in between: 112, 10,
    // 9А, 9.
    QTest::newRow("number leaves the balance in place")
        << QStringList{"NUMGAR", "VznosS", "NUMGAR"} << QList<int>{3, 1, 4, 2};
}

void TstRegisterModel::headerClicks() {
    QFETCH(QStringList, clicks);
    QFETCH(QList<int>, order);
    RegisterModel m;
    m.setRows(registerRows());
    for (const QString& f : clicks)
        click(m, f);
    QCOMPARE(kods(m), order);
}

void TstRegisterModel::sortKeys() {
    using D = RegisterSort::Direction;
    using Keys = QVector<QPair<QString, bool>>;
    RegisterSort s;
    // VZNOS is hidden, so clicking it is refused and adds no key.
    QVERIFY(!s.click("VZNOS"));  // hidden columns have no header
    s.click("NUMGAR");
    // A NUMGAR click sorts by NUMGARN, then by the text itself, both ascending.
    QCOMPARE(s.keys(), (Keys{{"NUMGARN", false}, {"NUMGAR", false}}));
    s.click("ElectroS");
    // The new click goes in front and the list keeps three keys, so NUMGAR's text key drops off.
    QCOMPARE(s.keys(), (Keys{{"ELECTRO", false}, {"NUMGARN", false}, {"ElectroS", false}}));
    // NUMGARN is still a key, yet NUMGAR reports no direction once another column leads.
    QCOMPARE(s.direction("NUMGAR"), D::None);
    s.click("ElectroS");
    // A second click flips that column's keys to descending in place, without moving the other
    // keys.
    QCOMPARE(s.keys(), (Keys{{"ELECTRO", true}, {"NUMGARN", false}, {"ElectroS", true}}));
    s.click("INV");
    QCOMPARE(s.keys(), (Keys{{"INV", false}, {"ELECTRO", true}, {"NUMGARN", false}}));
    s.click("INV");
    QCOMPARE(s.direction("INV"), D::Descending);
}

// Re-opening keeps the order the user chose; the selection follows its rows on a sort.
void TstRegisterModel::sortSurvivesReopen() {
    RegisterModel m;
    // The click comes before any rows; its key is applied when setRows brings them.
    click(m, "NUMGAR");  // before the first load: kept for it
    m.setRows(registerRows());
    QCOMPARE(kods(m), (QList<int>{2, 4, 1, 3}));
    const QPersistentModelIndex kod3 = m.index(3, 0);
    click(m, "VznosS");
    QCOMPARE(kods(m), (QList<int>{1, 3, 4, 2}));
    // The persistent index follows kod 3 from row 3 to row 1 when the order changes.
    QCOMPARE(kod3.row(), 1);
    RowSet more = registerRows();
    // Kod 5 owes 1000, the largest debt, so the kept dues sort places it first after the reload.
    more.appendRow({5, 5, 1, -1000.0, "1", "Г", "1000"});
    m.setRows(more);
    QCOMPARE(kods(m), (QList<int>{5, 1, 3, 4, 2}));
    QCOMPARE(m.rowOfKod(4), 3);
}

void TstRegisterModel::multiKeyRowSet() {
    RowSet rs = registerRows();
    // An unknown key makes the whole sort fail and leaves the rows untouched.
    QVERIFY(!rs.sortByKeys({{"OTV", false}, {"NOSUCH", false}}));
    QCOMPARE(rs.value(0, "KOD").toInt(), 1);  // unchanged
    // OTV descending, then NUMGARN: В, Б, then the two А rows with 9 before 112.
    QVERIFY(rs.sortByKeys({{"OTV", true}, {"NUMGARN", false}}));
    QVERIFY(rs.indexName().isEmpty());
    // The appended row goes to its sorted place: owner А with NUMGARN 5, just before 9.
    rs.appendRow({5, 5, 5, 0.0, "5", "А"});  // a new row takes its place
    QList<int> order;
    for (int r = 0; r < rs.rowCount(); ++r)
        order.append(rs.value(r, "KOD").toInt());
    QCOMPARE(order, (QList<int>{2, 1, 5, 4, 3}));
    // Under descending OTV, small а lands after every capital А, so kod 2 becomes the last row.
    rs.setValue(rs.findRow("KOD", 2), "OTV", "а");  // small а sorts just before capital А
    QCOMPARE(rs.value(rs.rowCount() - 1, "KOD").toInt(), 2);
    // Sorting by a named index clears the key list.
    QVERIFY(rs.sortCustom("NUMGARN"));  // a named index replaces the keys
    QVERIFY(rs.sortKeys().isEmpty());
    // An empty key list is accepted and restores fetch order.
    QVERIFY(rs.sortByKeys({}));
    QCOMPARE(rs.value(0, "KOD").toInt(), 1);  // back to fetch order
}

// The register loaded from the database: visible columns and captions, and the tones of
// the debt columns from the hidden balances, the same in both display modes.
void TstRegisterModel::loadedRegister() {
    TestDb db;
    auto tdm = db.connect();
    // Prices are loaded before the register, which is then read in both the unit and the currency
    // mode.
    tdm->reopenPrices();
    tdm->unitOfWork([](UnitOfWork& uow) {
        fixture::garage(uow, 1, "1", 1);
        fixture::garage(uow, 2, "2", 2);
        fixture::owner(uow, 1, 1, "ОТВЕТСТВЕННЫЙ", 1);
        fixture::charge(uow, 1, 1, 1000);
        fixture::payment(uow, 1, 1, 1, 999.99);  // dues debt 0.01
        fixture::reading(uow, 1, 2, 2, 10);
        fixture::payment(uow, 2, 2, 2, 10.01);  // electricity overpaid
    });
    const QStringList captions{
        "№п/п",          "Инв. №",     "№ гар.",         "№ ряда",         "Тип",
        "Ответственный", "Телефон",    "ДР отв-го",      "Льгота",         "№ уд-я",
        "Взносы долг",   "Эл-во долг", "Хол. вода долг", "Гор. вода долг", "Отопл-е долг"};
    // Captions and tones must come out the same in both display modes.
    for (const Spot spot : {SpotUnits, SpotCurrency}) {
        RegisterModel m;
        m.setRows(loadRegister(*tdm, registerResetQuery(), spot));
        QStringList shown;
        for (int c = 0; c < m.columnCount(); ++c)
            shown << m.headerData(c, Qt::Horizontal).toString();
        QCOMPARE(shown, captions);
        const int r1 = m.rowOfKod(1), r2 = m.rowOfKod(2);
        auto tone = [&](int row, const char* field) {
            return m.index(row, registerColumnOf(field)).data(RowSetModel::ToneRole).toInt();
        };
        // Tone -1 marks a debt (0.01 on dues), 1 an overpayment, and 0 a zero balance, as for
        // garage 2's dues.
        QCOMPARE(tone(r1, "VznosS"), -1);
        QCOMPARE(tone(r2, "ElectroS"), 1);
        QCOMPARE(tone(r2, "VznosS"), 0);
        QCOMPARE(tone(r1, "OTV"), 0);  // only debt columns have tones
        QCOMPARE(m.index(r1, registerColumnOf("OTV")).data().toString(), QString("ОТВЕТСТВЕННЫЙ"));
        // Garage 2 has no owner row, so its owner cell is empty.
        QVERIFY(m.index(r2, registerColumnOf("OTV")).data().toString().isEmpty());
        // №п/п holds the row's number, shown as text.
        QCOMPARE(m.index(r1, registerColumnOf("NN")).data().toString(), QString("1"));
    }
}

QTEST_GUILESS_MAIN(TstRegisterModel)
#include "tst_register_model.moc"
