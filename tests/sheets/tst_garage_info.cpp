/*
 * Checks the garage information export end to end. Each case seeds a fresh session's database
 * through unit-of-work helpers, then asks garageInfoSheets for chosen garages and options, saves
 * the workbook through the test shell and reads the file back cell by cell. The expectations are
 * positions in the written sheet, so they pin the layout: a header of rows 1 to 8 per garage, a
 * twelve-row block per owner, then optional pass, dues and meter blocks, and a page break after
 * each garage. allowedBoxes instead checks allowedGarageInfoOptions against the cash right ZK and
 * the service flags of SETT.
 */
#include <QtTest>
#include "core/rights.h"
#include "data/progress.h"
#include "sheets/garage_info.h"
#include "sheets/sheets_texts.h"
#include "sheets/xlsx_reader.h"
#include "tests/support/rows.h"
#include "tests/support/saved_file.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The garage information sheets: which boxes may be ticked, and the blocks of each garage
// as the written workbook holds them.
class TstGarageInfo : public QObject {
    Q_OBJECT

  private slots:
    // The default locale decides how numbers are written, so 6.5 reads back as "6,5" and 500.5 as
    // "500,5"; every numeric expectation depends on it.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void init();
    // Dropping the session after each function lets init build a new one, so rows added by one
    // case never show in another.
    void cleanup() { s_.reset(); }
    void allowedBoxes_data();
    void allowedBoxes();
    void headerAndOwners();
    void passesAndCars();
    void duesWithPayments();
    void meterSideBySide();
    void emptyMeterAndRefusedOptions();
    void garagesOnPagesOfTheirOwn();
    void scatteredSelectionInItsOrder();
    void longSelectionGoesOnFurtherSheets();

  private:
    // Stops the whole run through qFatal when the workbook is not saved, since nothing after it
    // could be read; otherwise returns the first sheet of the file the shell opened last.
    ReadSheet run(const GarageInfoOptions& options, const QList<int>& garages);
    std::unique_ptr<TestSession> s_;
};

namespace {

// Turns a column's letters into its number, so "CE" gives 3·26+5 = 83 and "CV" gives 100.
int col(const char* letters) {
    return columnNumber(QLatin1String(letters));
}

// Collects one row's texts in the order the columns are given, with an empty string for an empty
// cell, so a whole row compares against one list.
QStringList rowTexts(const ReadSheet& r, int row, std::initializer_list<const char*> cols) {
    QStringList out;
    for (const char* c : cols)
        out << r.text(row, col(c));
    return out;
}

}  // namespace

void TstGarageInfo::init() {
    s_ = std::make_unique<TestSession>();
    // kLevelView gives the cash right that dues and meters need; only allowedBoxes and the end of
    // emptyMeterAndRefusedOptions change it.
    s_->prv().ZK = kLevelView;
    s_->dm().unitOfWork([](UnitOfWork& uow) {
        // Garage 1 gets its kind, length 6.5 and width 4 here, then its height, inventory number
        // and decision through amend. Garage 2 gets only its number, and no case but two gives it
        // owners.
        garage(uow, 1, "12А", 12, "Кирпич", 6.5, 4);
        amend(uow, "GAR", 1,
              {{"INV", "И-5"},
               {"VYS", 3},
               {"RESH", "17"},
               {"REGORG", "Горисполком"},
               {"DATRESH", QDateTime(QDate(1990, 4, 2), QTime())}});
        garage(uow, 2, "13", 13);
        // All five service flags are on, so a meter option is turned down only where a case clears
        // its flag.
        amend(uow, "SETT", 1,
              {{"CHV_ACT", 1}, {"E_ACT", 1}, {"HV_ACT", 1}, {"GV_ACT", 1}, {"O_ACT", 1}});
    });
    // The settings row is read again after each change; without this a case would still see the
    // flags as they were before.
    s_->dm().reopenSett();
}

ReadSheet TstGarageInfo::run(const GarageInfoOptions& options, const QList<int>& garages) {
    NoProgress progress;
    const GarageInfoRun done = garageInfoSheets(s_->session, options, garages, progress);
    if (!savedQuietly(done.outcome, s_->shell))
        qFatal("not written: %s", qPrintable(done.outcome.message));
    return *readXlsx(s_->shell.opened.last());
}

// Each expected list lines up with the flags position by position. With ZK 0 every box is refused
// whatever the flags say, and in the last row flag value 2 counts as on just as 1 does.
void TstGarageInfo::allowedBoxes_data() {
    QTest::addColumn<int>("zk");
    QTest::addColumn<QList<int>>("flags");     // CHV_ACT, E_ACT, HV_ACT, GV_ACT, O_ACT
    QTest::addColumn<QList<bool>>("allowed");  // dues, four meters
    QTest::newRow("viewer, all on")
        << 1 << QList<int>{1, 1, 1, 1, 1} << QList<bool>{true, true, true, true, true};
    QTest::newRow("no cash right")
        << 0 << QList<int>{1, 1, 1, 1, 1} << QList<bool>{false, false, false, false, false};
    QTest::newRow("services off, flag 2 on")
        << 2 << QList<int>{0, 2, 0, 1, 0} << QList<bool>{false, true, false, true, false};
}

void TstGarageInfo::allowedBoxes() {
    QFETCH(int, zk);
    QFETCH(QList<int>, flags);
    QFETCH(QList<bool>, allowed);
    s_->prv().ZK = zk;
    s_->dm().unitOfWork([&](UnitOfWork& uow) {
        amend(uow, "SETT", 1,
              {{"CHV_ACT", flags[0]},
               {"E_ACT", flags[1]},
               {"HV_ACT", flags[2]},
               {"GV_ACT", flags[3]},
               {"O_ACT", flags[4]}});
    });
    s_->dm().reopenSett();
    const GarageInfoOptions o = allowedGarageInfoOptions(s_->session);
    // The passes box hangs neither on the cash right nor on any flag: it is allowed in all three
    // rows.
    QVERIFY(o.passes);
    QCOMPARE((QList<bool>{o.dues, o.meters[0], o.meters[1], o.meters[2], o.meters[3]}), allowed);
}

void TstGarageInfo::headerAndOwners() {
    s_->dm().unitOfWork([](UnitOfWork& uow) {
        ownerSince(uow, 1, 1, "Старый Владелец", 0, QDateTime(QDate(2001, 1, 1), QTime()));
        ownerSince(uow, 2, 1, "Новый Владелец", 1, QDateTime(QDate(2020, 6, 1), QTime()));
        amend(uow, "VLAD", 2,
              {{"DOLA1", 1},
               {"DOLA2", 2},
               {"NUMPAS", "MP123"},
               {"TELKON", "+375"},
               {"DOLZN", "Сторож"},
               {"LGOTA", "Ветеран"}});
    });
    // Empty options and one garage give only the header and the owner blocks.
    const ReadSheet r = run({}, {1});
    QVERIFY(r.hasMerge("A1:CD2"));
    QCOMPARE(r.text(1, 1), QStringLiteral("Сведения о гараже ГСК"));
    QCOMPARE(r.style(1, 1).fontSize, 18);
    QCOMPARE(r.style(1, 1).hAlign, HAlign::Center);
    QCOMPARE(r.text(1, col("CE")), QStringLiteral("Инв.№:И-5"));
    QCOMPARE(r.text(2, col("CE")), QStringLiteral("Гараж №:12А"));
    QVERIFY(r.style(2, col("CE")).bold);
    QCOMPARE(rowTexts(r, 4, {"A", "O"}), (QStringList{"Вид гаража:", "Кирпич"}));
    QCOMPARE(rowTexts(r, 5, {"A", "O", "AC", "AQ", "BE", "BT"}),
             (QStringList{"Длина:", "6,5", "Ширина:", "4", "Высота:", "3"}));
    QCOMPARE(rowTexts(r, 7, {"A", "K", "V", "AH", "AT"}),
             (QStringList{"№ реш.:", "17", "Дата реш.:", "02.04.1990", "Горисполком"}));
    // Styles: a heading is bold without lines over the whole row, a label bold and framed,
    // a value framed, text format everywhere.
    QVERIFY(r.hasMerge("A3:CV3"));
    QVERIFY(r.style(3, 1).bold);
    QCOMPARE(r.style(3, 1).border, BorderWeight::None);
    QVERIFY(r.style(4, 1).bold);
    QCOMPARE(r.style(4, 1).border, BorderWeight::Thin);
    QVERIFY(!r.style(4, col("O")).bold);
    QCOMPARE(r.style(4, col("CV")).border, BorderWeight::Thin);
    QVERIFY(r.style(4, col("O")).text);
    QCOMPARE(r.style(4, col("O")).fontSize, 10);
    QCOMPARE(r.text(8, 1), QStringLiteral("Владельцы гаража:"));

    // Newest acquisition first; only the responsible owner is marked.
    QCOMPARE(rowTexts(r, 9, {"A", "T", "AX", "CQ"}),
             (QStringList{"V", "Новый Владелец", "01.06.2020", "1/2"}));
    // The share in CQ is DOLA1 over DOLA2, 1 and 2 here.
    QVERIFY(r.style(9, col("T")).bold);
    QCOMPARE(rowTexts(r, 11, {"A", "P", "AO", "CK"}),
             (QStringList{"№:", "Личный №:", "Выдан:", "Дата:"}));
    QCOMPARE(r.text(12, 1), QStringLiteral("MP123"));
    QCOMPARE(rowTexts(r, 15, {"A", "AO", "AW"}), (QStringList{"Д. тел.:", "К. тел.:", "+375"}));
    QCOMPARE(rowTexts(r, 19, {"A", "N"}), (QStringList{"Должность:", "Сторож"}));
    QCOMPARE(rowTexts(r, 20, {"A", "I", "AO"}), (QStringList{"Льгота:", "Ветеран", "Продан:"}));
    // The older owner's block starts twelve rows after the newer one's at row 9, with an empty
    // mark in column A.
    QCOMPARE(rowTexts(r, 21, {"A", "T"}), (QStringList{"", "Старый Владелец"}));
    QCOMPARE(r.style(21, 1).border, BorderWeight::Thin);  // an empty mark is still a block
    // Two owner blocks of twelve rows from row 9 end at 9 + 24 − 1 = 32, and the garage's break
    // falls on the next row, 33.
    QCOMPARE(r.lastRow(), 32);
    QCOMPARE(r.pageBreaks, QVector<int>{33});
}

void TstGarageInfo::passesAndCars() {
    s_->dm().unitOfWork([](UnitOfWork& uow) {
        ownerSince(uow, 1, 1, "С пропусками", 1, QDateTime(QDate(2020, 1, 1), QTime()));
        ownerSince(uow, 2, 1, "Без пропусков", 0, QDateTime(QDate(2010, 1, 1), QTime()));
        ownerPass(uow, 5, 1, 1, 55, QDateTime(QDate(2023, 1, 1), QTime()),
                  QDateTime(QDate(2023, 12, 31), QTime()));
        ownerPass(uow, 6, 1, 1, 66, QDateTime(QDate(2024, 1, 1), QTime()));
        passCar(uow, 8, 1, 5, "В002ВВ");
        passCar(uow, 7, 1, 5, "А001АА");
    });
    GarageInfoOptions o;
    o.passes = true;
    const ReadSheet r = run(o, {1});
    // Owner 1: rows 9 to 20, then its passes, latest issue first.
    QCOMPARE(r.text(21, 1), QStringLiteral("Сведения о выписанных пропусках:"));
    // Owner 1 holds rows 9 to 20, so its pass heading is row 21. Pass 66 has no end date, so its
    // period ends with an empty "по ".
    QCOMPARE(rowTexts(r, 22, {"A", "N"}), (QStringList{"№:66", "c 01.01.2024 по "}));
    // A pass without cars has no car header.
    QCOMPARE(rowTexts(r, 23, {"A", "N"}), (QStringList{"№:55", "c 01.01.2023 по 31.12.2023"}));
    QCOMPARE(rowTexts(r, 24, {"A", "N", "BC"}), (QStringList{"Гос. №:", "Марка:", "Цвет:"}));
    QCOMPARE(r.text(25, 1), QStringLiteral("А001АА"));  // cars in key order
    QCOMPARE(r.text(26, 1), QStringLiteral("В002ВВ"));
    // The owner without passes gets no heading.
    QCOMPARE(r.text(27, col("T")), QStringLiteral("Без пропусков"));
    // Owner 2's block starts at row 27 and, twelve rows long, ends at 38.
    QCOMPARE(r.lastRow(), 38);
}

void TstGarageInfo::duesWithPayments() {
    s_->dm().unitOfWork([](UnitOfWork& uow) {
        charge(uow, 1, 1, 1000);
        charge(uow, 2, 1, 500.5);
        amend(uow, "NACHISL", 2,
              {{"NAZN", "Взнос 2024"}, {"SROK", QDateTime(QDate(2024, 3, 31), QTime())}});
        duesPayment(uow, 1, 1, 1, 400);
        duesPayment(uow, 2, 1, 1, 100);
        amend(uow, "PLATEZ", 2, {{"NUMKV", "15"}});
        charge(uow, 3, 2, 70);  // another garage's
    });
    GarageInfoOptions o;
    o.dues = true;
    const ReadSheet r = run(o, {1});
    QCOMPARE(r.text(9, 1), QStringLiteral("Членские взносы:"));
    // Charge 2, carrying a due date and a purpose, is listed before charge 1, which has neither
    // and shows an empty date.
    QCOMPARE(rowTexts(r, 10, {"A", "AM", "BC"}),
             (QStringList{"Начисленно по сроку: 31.03.2024", "500,5", "Взнос 2024"}));
    QCOMPARE(r.style(10, col("AM")).hAlign, HAlign::Right);
    QCOMPARE(rowTexts(r, 11, {"A", "AM"}), (QStringList{"Начисленно по сроку: ", "1000"}));
    QCOMPARE(rowTexts(r, 12, {"C", "AM"}), (QStringList{"Квитанция №:15 от 01.02.2024", "100"}));
    QCOMPARE(r.text(13, col("AM")), QStringLiteral("400"));
    // Charged 1000 + 500.5 = 1500.5, paid 400 + 100 = 500, debt 1500.5 − 500 = 1000.5; the 70
    // charged to garage 2 counts nowhere.
    QCOMPARE(
        rowTexts(r, 14, {"A", "T", "AI", "BC", "BS", "CB"}),
        (QStringList{"Итого начислено:", "1500,5", "Итого уплачено:", "500", "Долг:", "1000,5"}));
    QVERIFY(r.style(14, col("T")).bold);
    QCOMPARE(r.style(14, col("T")).hAlign, HAlign::Right);
}

void TstGarageInfo::meterSideBySide() {
    s_->dm().unitOfWork([](UnitOfWork& uow) {
        for (int k = 1; k <= 3; ++k)
            meterReading(uow, k, 1, 3, QDate(2024, k, 1), 100 * k, 100 * (k - 1), 10 * k);
        for (int k = 1; k <= 5; ++k) {
            // Payment k carries number k and quantity k, so the five quantities sum to 15. Five
            // payments beside three readings leave two rows with payments only.
            resourcePayment(uow, k, 1, 3, k, 2 * k);
            amend(uow, "PLATEZ", k, {{"NUMKV", QString::number(k)}});
        }
        meterReading(uow, 9, 1, 2, QDate(2024, 1, 1), 1, 0, 1);  // electricity: not asked
    });
    GarageInfoOptions o;
    o.meters[1] = true;
    const ReadSheet r = run(o, {1});
    QCOMPARE(r.text(9, 1), QStringLiteral("Счётчик холодной воды"));
    QCOMPARE(rowTexts(r, 10, {"A", "AQ"}), (QStringList{"Показания счётчика", "Платежи"}));
    const int h = 11;
    // h is the column header row, after the meter's title at 9 and the two group captions at 10.
    QCOMPARE(rowTexts(r, h, {"A", "O", "AB", "AQ", "BC", "BP", "CE"}),
             (QStringList{"Дата снятия", "Показание", "Кол-во", "№", "Дата", "Кол-во", "Сумма"}));
    // Payment moments read as dates alone, as every date of the sheets.
    QCOMPARE(rowTexts(r, h + 1, {"A", "O", "AB", "AQ", "BC", "BP", "CE"}),
             (QStringList{"01.03.2024", "300", "30", "5", "01.02.2024", "5", "10"}));
    // Both lists run newest first: the March reading and payment 5 top them, so January's reading
    // sits on row h + 3 beside payment 3.
    QCOMPARE(rowTexts(r, h + 3, {"A", "AB", "AQ"}), (QStringList{"01.01.2024", "10", "3"}));
    // Rows h+4 and h+5 carry payments only.
    for (int row : {h + 4, h + 5}) {
        QCOMPARE(rowTexts(r, row, {"A", "O", "AB"}), (QStringList{"", "", ""}));
        QVERIFY(!r.text(row, col("AQ")).isEmpty());
        QCOMPARE(r.style(row, 1).border, BorderWeight::None);
    }
    // The total row comes straight after the longer list, here the payments.
    QCOMPARE(rowTexts(r, h + 6, {"A", "AB", "BP", "CE"}),
             (QStringList{"Итого:", "60", "15", "45"}));
    QCOMPARE(r.lastRow(), h + 6);
}

void TstGarageInfo::emptyMeterAndRefusedOptions() {
    s_->dm().unitOfWork([](UnitOfWork& uow) {
        amend(uow, "SETT", 1, {{"GV_ACT", 0}});
        charge(uow, 1, 1, 100);
    });
    s_->dm().reopenSett();
    GarageInfoOptions o;
    o.meters = {false, false, true, true};  // hot water is switched off: left out
    const ReadSheet r = run(o, {1});
    // With hot water dropped, heating is the first meter block. Having no readings or payments, it
    // is only its title, two caption rows and a total of zeros.
    QCOMPARE(r.text(9, 1), QStringLiteral("Счётчик отопления"));
    QCOMPARE(rowTexts(r, 12, {"A", "AB", "BP", "CE"}), (QStringList{"Итого:", "0", "0", "0"}));
    QCOMPARE(r.lastRow(), 12);

    s_->prv().ZK = 0;  // no cash right: dues and meters are left out whatever is asked
    o.dues = true;
    // Garage 1 has no owners in this case, so only the header and the owners' heading at row 8
    // remain.
    QCOMPARE(run(o, {1}).lastRow(), 8);
}

void TstGarageInfo::garagesOnPagesOfTheirOwn() {
    s_->dm().unitOfWork(
        [](UnitOfWork& uow) { ownerSince(uow, 1, 2, "Второй", 1, kPaymentMoment); });
    // Garage 1 has no owners here, so its page ends at row 8 and garage 2 begins at row 9.
    const ReadSheet r = run({}, {1, 2});
    // Garage 1 has no owners: its heading is its last row.
    QCOMPARE(r.text(8, 1), QStringLiteral("Владельцы гаража:"));
    QVERIFY(r.hasMerge("A9:CD10"));
    QCOMPARE(r.text(10, col("CE")), QStringLiteral("Гараж №:13"));
    QCOMPARE(r.text(17, col("T")), QStringLiteral("Второй"));
    // Garage 2 has header rows 9 to 16 and one owner block from 17 to 28, so its break is 29.
    QCOMPARE(r.pageBreaks, (QVector<int>{9, 29}));
    QCOMPARE(r.columnWidths.size(), 100);
    // Widths are kept for 100 columns, as far as CV, the last column of the full-width merges, and
    // the entry for 100 is 0.5.
    QCOMPARE(r.columnWidths.value(100), 0.5);
}

// Garages are read by ranges of their keys: a selection with gaps, in an order of its own,
// shows its garages alone, in that order.
void TstGarageInfo::scatteredSelectionInItsOrder() {
    s_->dm().unitOfWork([](UnitOfWork& uow) {
        garage(uow, 3, "14", 14);
        garage(uow, 4, "15", 15);
        ownerSince(uow, 1, 1, "Первый", 1, kPaymentMoment);
        ownerSince(uow, 2, 2, "Пропущенный", 1, kPaymentMoment);
        ownerSince(uow, 3, 3, "Третий", 1, kPaymentMoment);
        ownerSince(uow, 4, 4, "Четвёртый", 1, kPaymentMoment);
    });
    const ReadSheet r = run({}, {4, 1, 3});
    QStringList order;
    QStringList owners;
    // Scans every row: CE holds the garage number on each header's second row and T holds an
    // owner's name, so the two lists give the garage order and whose blocks were written.
    for (int row = 1; row <= r.lastRow(); ++row) {
        if (r.text(row, col("CE")).startsWith(QStringLiteral("Гараж №:")))
            order << r.text(row, col("CE"));
        if (!r.text(row, col("T")).isEmpty())
            owners << r.text(row, col("T"));
    }
    // Garage 2 and its owner are absent, although its key lies between the chosen keys 1 and 3.
    QCOMPARE(order, (QStringList{"Гараж №:15", "Гараж №:12А", "Гараж №:14"}));
    QCOMPARE(owners, (QStringList{"Четвёртый", "Первый", "Третий"}));
}

// A sheet keeps 1023 page breaks at most: the 1001st garage starts a second sheet, and
// every garage still ends with its break.
void TstGarageInfo::longSelectionGoesOnFurtherSheets() {
    // Keys 1 and 2 come from init and the loop adds 3 to 1001, for 1001 garages in key order.
    QList<int> garages{1, 2};
    s_->dm().unitOfWork([&garages](UnitOfWork& uow) {
        for (int kod = 3; kod <= 1001; ++kod) {
            garage(uow, kod, QString::number(kod), kod);
            garages << kod;
        }
    });
    NoProgress progress;
    const GarageInfoRun done = garageInfoSheets(s_->session, {}, garages, progress);
    QVERIFY(savedQuietly(done.outcome, s_->shell));
    // written counts garages, not sheets.
    QCOMPARE(done.written, 1001);
    const QString path = s_->shell.opened.last();
    const std::optional<ReadSheet> first = readXlsxSheet(path, 0);
    const std::optional<ReadSheet> second = readXlsxSheet(path, 1);
    QVERIFY(first && second);
    QVERIFY(!readXlsxSheet(path, 2));
    // One break per garage: the first sheet holds garages 1 to 1000, and its last break still
    // falls on the row after its last row.
    QCOMPARE(first->pageBreaks.size(), 1000);
    QCOMPARE(first->pageBreaks.last(), first->lastRow() + 1);
    // Garage 1001's number is on row 2 of the second sheet, the same place as on a first sheet.
    QCOMPARE(second->text(2, col("CE")), QStringLiteral("Гараж №:1001"));
    QCOMPARE(second->pageBreaks, QVector<int>{second->lastRow() + 1});
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstGarageInfo)
#include "tst_garage_info.moc"
