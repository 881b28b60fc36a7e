#include "data/row_set.h"
#include "data/row_set_model.h"

#include <QDate>
#include <QItemSelectionModel>
#include <QLocale>
#include <QtTest>

namespace {

const QMetaType kInt = QMetaType::fromType<int>();
const QMetaType kDouble = QMetaType::fromType<double>();
const QMetaType kText = QMetaType::fromType<QString>();
const QMetaType kDate = QMetaType::fromType<QDate>();

QVariant null(QMetaType t) {
    return QVariant(t);
}

// A cash journal as fetched: newest first. KOD identifies each row.
RowSet journal() {
    RowSet rs;
    rs.addColumn("KOD", kInt);
    rs.addColumn("NUMGAR", kText);
    rs.addColumn("NUMGARN", kInt);
    rs.addColumn("SUMMA", kDouble);
    rs.addColumn("PRIM", kText);
    rs.addColumn("DATPL", kDate);
    rs.addColumn("PHOTO", QMetaType::fromType<QByteArray>());
    rs.appendRow({1, "10", 10, 250.0, "b", QDate(2026, 3, 5)});
    rs.appendRow({2, "112", 112, null(kDouble), "B", QDate(2026, 3, 4)});
    rs.appendRow({3, "2", 2, 100.0, null(kText), null(kDate)});
    rs.appendRow({4, "2а", 2, -30.0, "a", QDate(2026, 3, 1)});
    rs.appendRow({5, "7", 7, 100.0, "", QDate(2026, 3, 4)});
    return rs;
}

QList<int> kods(const RowSet& rs) {
    QList<int> out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out.append(rs.value(r, "KOD").toInt());
    return out;
}

}  // namespace

class TstRowSet : public QObject {
    Q_OBJECT
  private slots:
    void sortOrders_data();
    void sortOrders();
    void russianOrder_data();
    void russianOrder();
    void toggleRule();
    void unsortableKeepsOrder_data();
    void unsortableKeepsOrder();
    void reportWithoutNumgarn();
    void rowsKeepTheirPlace();
    void sumAndFind();
    void modelFollowsSelectedRow();
    void modelTexts();
};

// Each row: the clicks on column titles, then the KOD order the set must end in.
void TstRowSet::sortOrders_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<int>>("expected");
    // The integer garage number; equal 2s keep fetch order both ways.
    QTest::newRow("numgarn asc") << QStringList{"NUMGARN"} << QList<int>{3, 4, 5, 1, 2};
    QTest::newRow("numgarn desc") << QStringList{"NUMGARN", "NUMGARN"} << QList<int>{2, 1, 5, 3, 4};
    // Null first ascending, last descending; equal 100s keep fetch order both ways.
    QTest::newRow("summa asc") << QStringList{"SUMMA"} << QList<int>{2, 4, 3, 5, 1};
    QTest::newRow("summa desc") << QStringList{"SUMMA", "SUMMA"} << QList<int>{1, 3, 5, 4, 2};
    QTest::newRow("summa third") << QStringList{"SUMMA", "SUMMA", "SUMMA"}
                                 << QList<int>{2, 4, 3, 5, 1};
    // Texts: null, "", then letters first and case only between equal letters: a, b, B.
    QTest::newRow("prim asc") << QStringList{"PRIM"} << QList<int>{3, 5, 4, 1, 2};
    QTest::newRow("datpl asc") << QStringList{"DATPL"} << QList<int>{3, 4, 2, 5, 1};
    // A click on another column sorts that one ascending, whatever came before.
    QTest::newRow("other column") << QStringList{"SUMMA", "SUMMA", "DATPL"}
                                  << QList<int>{3, 4, 2, 5, 1};
    QTest::newRow("back to first")
        << QStringList{"SUMMA", "DATPL", "SUMMA"} << QList<int>{2, 4, 3, 5, 1};
}

void TstRowSet::sortOrders() {
    QFETCH(QStringList, clicks);
    QFETCH(QList<int>, expected);
    RowSet rs = journal();
    for (const auto& field : clicks)
        QVERIFY(rs.sortCustom(field));
    QCOMPARE(kods(rs), expected);
}

// Each row: texts in fetch order (KOD 1, 2, ...), the direction, the KOD order expected.
void TstRowSet::russianOrder_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("Ё sorts with Е")
        << QStringList{"ель", "ёлка", "елка"} << false << QList<int>{3, 2, 1};
    QTest::newRow("case breaks ties only")
        << QStringList{"Ель", "ёж", "Апрель", "абв", "ель", "Ёлка", "елка"} << false
        << QList<int>{4, 3, 2, 7, 6, 5, 1};
    QTest::newRow("descending") << QStringList{"Ель", "ёж", "Апрель", "абв"} << true
                                << QList<int>{1, 2, 3, 4};
    // "й" typed as и + breve is the same text to the collation: fetch order decides.
    const QString composed = QStringLiteral("Сергей");
    const QString decomposed = QStringLiteral("Сергей");
    QTest::newRow("equal texts keep fetch order")
        << QStringList{decomposed, "Петров", composed, "Петров"} << false << QList<int>{2, 4, 1, 3};
    QTest::newRow("equal texts keep fetch order descending")
        << QStringList{decomposed, "Петров", composed, "Петров"} << true << QList<int>{1, 3, 2, 4};
}

// A whole sort and rows placed one by one into a sorted set give the same order.
void TstRowSet::russianOrder() {
    QFETCH(QStringList, texts);
    QFETCH(bool, descending);
    QFETCH(QList<int>, expected);
    RowSet sorted, placed;
    for (RowSet* rs : {&sorted, &placed}) {
        rs->addColumn("KOD", kInt);
        rs->addColumn("FIO", kText);
    }
    QVERIFY(placed.sortByKeys({{"FIO", descending}}));
    for (int i = 0; i < texts.size(); ++i) {
        sorted.appendRow({i + 1, texts[i]});
        placed.appendRow({i + 1, texts[i]});
    }
    QVERIFY(sorted.sortByKeys({{"FIO", descending}}));
    QCOMPARE(kods(sorted), expected);
    QCOMPARE(kods(placed), expected);
    // A search finds a text as written, not one the order merely ranks equal.
    for (const QString& text : texts)
        QCOMPARE(sorted.value(sorted.findRow("FIO", text), "KOD").toInt(), texts.indexOf(text) + 1);
}

void TstRowSet::toggleRule() {
    RowSet rs = journal();
    const QStringList expected{"SUMMA__IdxA",   "SUMMA__IdxD",   "SUMMA__IdxA",
                               "NUMGARN__IdxA", "NUMGARN__IdxD", "SUMMA__IdxA"};
    QStringList seen;
    for (const char* field : {"SUMMA", "SUMMA", "SUMMA", "NUMGARN", "NUMGARN", "SUMMA"}) {
        QVERIFY(rs.sortCustom(field));
        seen.append(rs.indexName());
    }
    QCOMPARE(seen, expected);
    // Each index is made once and reused afterwards.
    QCOMPARE(rs.indexNames(),
             (QStringList{"SUMMA__IdxA", "SUMMA__IdxD", "NUMGARN__IdxA", "NUMGARN__IdxD"}));
}

void TstRowSet::unsortableKeepsOrder_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("absent") << "NAZN";
    QTest::newRow("other case") << "summa";  // names are exact here
    QTest::newRow("binary") << "PHOTO";
}

void TstRowSet::unsortableKeepsOrder() {
    QFETCH(QString, field);
    RowSet rs = journal();
    QVERIFY(rs.sortCustom("SUMMA"));
    const QList<int> before = kods(rs);
    QVERIFY(!rs.sortCustom(field));
    QCOMPARE(kods(rs), before);
    QCOMPARE(rs.indexName(), QString("SUMMA__IdxA"));
    QCOMPARE(rs.indexNames(), QStringList{"SUMMA__IdxA"});
}

// A column's table says what orders it: the garage number by its integer. The meter report
// carries NUMGAR but no NUMGARN, so there its garage column does not sort.
void TstRowSet::reportWithoutNumgarn() {
    RowSet rs;
    rs.addColumn("KOD_GAR", kInt);
    rs.addColumn("NUMGAR", kText);
    rs.appendRow({1, "10"});
    rs.appendRow({2, "2"});
    RowSetModel model({{"NUMGAR", "№ гаража", Qt::AlignCenter, "NUMGARN"}, {"KOD_GAR", "Код"}});
    model.setRowSet(rs);
    QVERIFY(!model.sortByColumn(0));
    QCOMPARE(model.rowSet().value(0, "KOD_GAR").toInt(), 1);
    QVERIFY(model.rowSet().indexName().isEmpty());
    QVERIFY(model.sortByColumn(1));
    QVERIFY(model.sortByColumn(1));
    QCOMPARE(model.rowSet().value(0, "NUMGAR").toString(), QString("2"));
}

// Rows added or changed while sorted take their place; ties stay after earlier rows.
void TstRowSet::rowsKeepTheirPlace() {
    RowSet rs = journal();
    QVERIFY(rs.sortCustom("SUMMA"));
    QVERIFY(rs.sortCustom("SUMMA"));  // descending
    rs.appendRow({6, "3", 3, 100.0});
    QCOMPARE(kods(rs), (QList<int>{1, 3, 5, 6, 4, 2}));
    rs.setValue(rs.findRow("KOD", 1), "SUMMA", 0.0);
    QCOMPARE(kods(rs), (QList<int>{3, 5, 6, 1, 4, 2}));
    // Short rows are padded with nulls of the column's type.
    QCOMPARE(rs.value(rs.findRow("KOD", 6), "DATPL").metaType(), kDate);
    QVERIFY(rs.value(rs.findRow("KOD", 6), "DATPL").isNull());
    // A refill keeps the chosen order.
    rs.clearRows();
    rs.appendRow({7, "1", 1, 5.0});
    rs.appendRow({8, "1", 1, 50.0});
    QCOMPARE(kods(rs), (QList<int>{8, 7}));
    rs.clearIndex();
    QCOMPARE(kods(rs), (QList<int>{7, 8}));
}

void TstRowSet::sumAndFind() {
    RowSet rs = journal();
    QVERIFY(rs.sortCustom("SUMMA"));
    QCOMPARE(rs.sum("SUMMA"), QVariant(420.0));  // the null amount counts as nothing
    QCOMPARE(rs.findRow("KOD", 1), 4);
    QCOMPARE(rs.rowMap(rs.findRow("KOD", 4)).value("NUMGAR").toString(), QString("2а"));
    QCOMPARE(rs.findRow("SUMMA", null(kDouble)), 0);
    QCOMPARE(rs.findRow("SUMMA", 0.0), -1);  // a null is not a zero
    QCOMPARE(rs.findRow("KOD", 99), -1);

    RowSet empty = journal();
    empty.clearRows();
    QVERIFY(empty.sum("SUMMA").isNull());
    RowSet allNull;
    allNull.addColumn("SUMMA", kDouble);
    allNull.appendRow({});
    QVERIFY(allNull.sum("SUMMA").isNull());
}

// The row the user picks in the sorted grid is the row commands act on, and the pick
// stays on that row when the grid is re-sorted.
void TstRowSet::modelFollowsSelectedRow() {
    RowSetModel model({{"NUMGAR", "№ гаража", Qt::AlignCenter, "NUMGARN"},
                       {"SUMMA", "Сумма"},
                       {"PHOTO", "Фото"}});
    model.setRowSet(journal());
    QItemSelectionModel selection(&model);
    QVERIFY(model.sortByColumn(1));
    selection.setCurrentIndex(model.index(1, 0), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(model.rowSet().value(selection.currentIndex().row(), "KOD").toInt(), 4);
    QCOMPARE(model.data(model.index(1, 1)).toString(), QLocale().toString(-30.0, 'g', 15));

    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    QVERIFY(model.sortByColumn(1));
    QCOMPARE(layouts.count(), 1);
    QCOMPARE(model.rowSet().value(selection.currentIndex().row(), "KOD").toInt(), 4);
    QVERIFY(!model.sortByColumn(2));
    QVERIFY(model.sortByColumn(0));
    QCOMPARE(layouts.count(), 2);
    QCOMPARE(model.rowSet().value(selection.currentIndex().row(), "KOD").toInt(), 4);

    // A refreshed list keeps the order the user chose.
    RowSet fresh = journal();
    fresh.appendRow({6, "1", 1, 1.0});
    model.setRowSet(fresh);
    QCOMPARE(model.rowSet().indexName(), QString("NUMGARN__IdxA"));
    QCOMPARE(model.data(model.index(0, 0)).toString(), QString("1"));
}

void TstRowSet::modelTexts() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    RowSetModel model({{"SUMMA", "Сумма", Qt::AlignRight}, {"DATPL", "Дата"}, {"AT", "Время"}});
    RowSet rs;
    rs.addColumn("SUMMA", kDouble);
    rs.addColumn("DATPL", kDate);
    rs.addColumn("AT", QMetaType::fromType<QDateTime>());
    rs.appendRow({1234567.5, QDate(2026, 12, 12), QDateTime(QDate(2026, 1, 2), QTime(9, 5))});
    rs.appendRow({12.5, null(kDate), QDateTime(QDate(2026, 1, 2), QTime(0, 0))});
    rs.appendRow({});
    model.setRowSet(rs);
    model.setToneOf([](const RowSet& r, int row, int) {
        const double v = r.value(row, "SUMMA").toDouble();
        return v > 100 ? 1 : 0;
    });
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Сумма"));
    QCOMPARE(model.data(model.index(0, 0)).toString(), QString("1234567,5"));
    QCOMPARE(model.data(model.index(1, 0)).toString(), QString("12,5"));
    QCOMPARE(model.data(model.index(1, 0), Qt::EditRole), QVariant(12.5));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QString("12.12.2026"));
    QCOMPARE(model.data(model.index(0, 2)).toString(), QString("02.01.2026 09:05"));
    QCOMPARE(model.data(model.index(1, 2)).toString(), QString("02.01.2026"));
    for (int c = 0; c < 3; ++c)
        QCOMPARE(model.data(model.index(2, c)).toString(), QString());
    QCOMPARE(model.data(model.index(0, 0), RowSetModel::ToneRole).toInt(), 1);
    QCOMPARE(model.data(model.index(1, 0), RowSetModel::ToneRole).toInt(), 0);
    QCOMPARE(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    QLocale::setDefault(QLocale::c());
}

QTEST_GUILESS_MAIN(TstRowSet)
#include "tst_row_set.moc"
