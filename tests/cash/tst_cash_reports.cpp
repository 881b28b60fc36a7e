/*
 * Checks the payment report and the meter report against data seeded for each case. paymentReport
 * takes a period and gives one row per payment type, dues first and other payments last, each with
 * a count and a sum that stays null when nothing was paid, plus a total text. meterReport takes
 * one resource type and gives garage number, owner and reading rows. Their order is checked as
 * returned and again after RowSetModel sorts on the first column.
 */
#include <QtTest>
#include "cash/cash_columns.h"
#include "cash/cash_commands.h"
#include "data/row_set_model.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The payment report's counts and sums over a period, and the meter report's latest readings.
class TstCashReports : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void paymentReport_data();
    void paymentReport();
    void meterReport_data();
    void meterReport();
    void meterReportOrdersGarageNumbersAsTheRegister();
};

namespace {

// Builds February 2024 times only; the March payment is built separately.
QDateTime at(int day, int hour = 10, int minute = 0) {
    return QDateTime(QDate(2024, 2, day), QTime(hour, minute));
}

// Counts then sums per type 1..6, as "count:sum" with an empty sum where there is none.
QStringList figuresOf(const PaymentReport& report) {
    // QString::number ignores the locale, so sums read "700", and a null sum leaves nothing after
    // the colon.
    QStringList out;
    for (const PaymentReportRow& row : report.rows)
        out << QString::number(row.count) + u':' +
                   (row.sum.isNull() ? QString() : QString::number(row.sum.toDouble()));
    return out;
}

}  // namespace

void TstCashReports::paymentReport_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("figures");
    QTest::addColumn<QString>("total");
    // Dues are 200 at 1 Feb 00:00 plus 500 at 29 Feb 23:59, with the 1 March one out; the resource
    // gives 300, cash 100 − 30 = 70, and the total is 700 + 300 + 70 = 1 070.
    QTest::newRow("month, the last day to its end")
        << QDate(2024, 2, 1) << QDate(2024, 2, 29)
        << QStringList{"2:700", "1:300", "0:", "0:", "0:", "2:70"}
        << "Итоговая сумма: 1\u202F070,00";
    // The 1 Feb dues payment falls outside, leaving 500.
    QTest::newRow("one day") << QDate(2024, 2, 29) << QDate(2024, 2, 29)
                             << QStringList{"1:500", "0:", "0:", "0:", "0:", "0:"}
                             << "Итоговая сумма: 500,00";
    // A reversed period gives zero counts with null sums, and a zero total.
    QTest::newRow("по before с") << QDate(2024, 2, 29) << QDate(2024, 2, 1)
                                 << QStringList{"0:", "0:", "0:", "0:", "0:", "0:"}
                                 << "Итоговая сумма: 0,00";
}

void TstCashReports::paymentReport() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, figures);
    QFETCH(QString, total);
    TestSession s;
    s.dm().unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "1", 1);
        charge(uow, 10, 1, 1000);
        duesPayment(uow, 100, 1, 10, 200, at(1, 0, 0));
        duesPayment(uow, 101, 1, 10, 500, at(29, 23, 59));
        duesPayment(uow, 102, 1, 10, 900, QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        resourcePayment(uow, 103, 1, 2, 50, 300, at(10));
        cashOperation(uow, 104, 100, "Продажа ключей", {}, at(5));
        cashOperation(uow, 105, -30, "Канцтовары", {}, at(6));
    });
    // The global function needs :: because the slot of the same name hides it.
    const Result<PaymentReport> report = ::paymentReport(s.session, JournalPeriod{from, to});
    QVERIFY(report.ok());
    QCOMPARE(figuresOf(*report), figures);
    QCOMPARE(report->totalText(), total);
    QCOMPARE(report->rows.first().title, QString("Членские взносы"));
    QCOMPARE(report->rows.last().title, QString("Прочие платежи"));
}

void TstCashReports::meterReport_data() {
    QTest::addColumn<int>("tipres");
    QTest::addColumn<QStringList>("listed");  // "NUMGAR FIO NOVPOK"
    // Garage 1 shows 220 from key 11 over the later-dated key 10; garage 2 has no responsible
    // owner; the NUMRD values set below put garage 3 first.
    QTest::newRow("electricity: the reading entered last, responsible owners only")
        << 2 << QStringList{"3 Борисов 140", "1 Анисимов 220"};
    QTest::newRow("cold water") << 3 << QStringList{"1 Анисимов 7"};
    QTest::newRow("the empty item lists nothing") << 1 << QStringList{};
}

void TstCashReports::meterReport() {
    QFETCH(int, tipres);
    QFETCH(QStringList, listed);
    TestSession s;
    s.dm().unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "1", 1);
        garage(uow, 2, "2", 2);
        garage(uow, 3, "3", 3);
        amend(uow, "GAR", 1, {{"NUMRD", "2"}});
        amend(uow, "GAR", 3, {{"NUMRD", "1"}});
        owner(uow, 1, 1, "Анисимов", 1);
        owner(uow, 2, 2, "Власов", 0);  // nobody answers for garage 2
        owner(uow, 3, 3, "Борисов", 1);
        // Garage 1: the later key wins over the later date.
        meterReading(uow, 10, 1, 2, QDate(2024, 3, 1), 300, 200, 100);
        meterReading(uow, 11, 1, 2, QDate(2024, 2, 1), 220, 200, 20);
        meterReading(uow, 12, 1, 3, QDate(2024, 2, 1), 7, 0, 7);
        meterReading(uow, 13, 2, 2, QDate(2024, 2, 1), 55, 0, 55);
        meterReading(uow, 14, 3, 2, QDate(2024, 2, 1), 140, 100, 40);
    });
    const Result<RowSet> rows = ::meterReport(s.session, tipres);
    QVERIFY(rows.ok());
    QStringList shown;
    for (int r = 0; r < rows->rowCount(); ++r)
        shown << QStringList{rows->value(r, "NUMGAR").toString(), rows->value(r, "FIO").toString(),
                             QString::number(rows->value(r, "NOVPOK").toDouble())}
                     .join(u' ');
    QCOMPARE(shown, listed);
    QVERIFY(rows->hasColumn("NOVPOK"));  // the titles sort even an empty list
}

// Garage numbers go by their integer form, as in the register (2 before 10), in the
// report's own order and when the title is clicked.
void TstCashReports::meterReportOrdersGarageNumbersAsTheRegister() {
    TestSession s;
    s.dm().unitOfWork([](UnitOfWork& uow) {
        // Inserted out of order; 12Б and 12А share the integer 12, so the number's text decides
        // between them.
        const QList<std::pair<const char*, int>> garages{
            {"10", 10}, {"2", 2}, {"12Б", 12}, {"12А", 12}, {"1", 1}};
        int kod = 0;
        for (const auto& [number, integer] : garages) {
            ++kod;
            garage(uow, kod, QString::fromUtf8(number), integer);
            // Every garage gets the same NUMRD, so only the number decides the order.
            amend(uow, "GAR", kod, {{"NUMRD", "1"}});
            owner(uow, kod, kod, QStringLiteral("Владелец %1").arg(kod), 1);
            meterReading(uow, 10 + kod, kod, 2, QDate(2024, 2, 1), 10, 0, 10);
        }
    });
    Result<RowSet> rows = ::meterReport(s.session, 2);
    QVERIFY(rows.ok());
    auto numbers = [](const RowSet& set) {
        QStringList out;
        for (int r = 0; r < set.rowCount(); ++r)
            out << set.value(r, "NUMGAR").toString();
        return out;
    };
    // Ascending by integer form puts 2 before 10, then 12А before 12Б.
    QCOMPARE(numbers(*rows), (QStringList{"1", "2", "10", "12А", "12Б"}));
    RowSetModel model(meterReportColumns());
    model.setRowSet(std::move(*rows));
    // The first click keeps the report's own order.
    QVERIFY(model.sortByColumn(0));
    QCOMPARE(numbers(model.rowSet()), (QStringList{"1", "2", "10", "12А", "12Б"}));
    // The second click reverses the integer order but keeps 12А ahead of 12Б.
    QVERIFY(model.sortByColumn(0));
    QCOMPARE(numbers(model.rowSet()), (QStringList{"12А", "12Б", "10", "2", "1"}));
}

QTEST_GUILESS_MAIN(TstCashReports)
#include "tst_cash_reports.moc"
