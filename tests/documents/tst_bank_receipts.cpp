/*
 * Drives printBankReceipts over a fixture of one garage plus whatever each case adds, then reads
 * back the one RTF file the shell was asked to open. A Batch builds the session with the right,
 * the prices, the organisation's details and garage 1, and runs each case's Setup inside the same
 * unit of work. debtLines checks ReceiptGarageReader's lines directly. The other cases count
 * strings in the saved text, using the control characters text() gives for the form's breaks, and
 * each receipt shows twice, once in each half of the form.
 */
#include <QtTest>
#include "data/balances.h"
#include "data/formatting.h"
#include "data/progress.h"
#include "documents/bank_receipts.h"
#include "tests/documents/document_files.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The bank receipts batch: the debt lines of a garage and the document of many receipts.
class TstBankReceipts : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void debtLines_data();
    void debtLines();
    void oneGarageOneReceipt();
    void manyGaragesLeaveNoMarkers();
    void garageWithoutDebts();
    void threeLinesInEachRegion_data();
    void threeLinesInEachRegion();
    void figuresToKopecks();
    void refusals_data();
    void refusals();
};

namespace {

using Setup = std::function<void(UnitOfWork&)>;
using Lines = QList<QPair<QString, double>>;

// A garage kod 1 numbered "7" whose debts each case sets up; electricity at 5.5 a unit.
struct Batch : TestSession {
    explicit Batch(const Setup& setup = {}) {
        // ZK = 1 is the right the batch checks first; refusals sets it to 0 to get the "no right"
        // message.
        prv().ZK = 1;
        // The run reads its form, kvitb.rtf, from Resources under trueCurrentDir, so each case
        // gets a fresh copy that it may replace or remove.
        installTemplates(session.trueCurrentDir);
        dm().unitOfWork([&](UnitOfWork& uow) {
            // Prices per unit: EE 5.5 prices electricity, so 10 units owed are 55; OT 1800 makes
            // 0.5 units of heating 900.
            amend(uow, "SPRCEN", 1, {{"EE", 5.5}, {"HV", 40}, {"GV", 120}, {"OT", 1800}});
            amend(uow, "MDAT", 1,
                  {{"NAIM", "ГСК «Северный»"},
                   {"INN", "7701234567"},
                   {"BDATA", "р/с 40703810000000000001\nПАО Сбербанк, БИК 044525225"}});
            // Garage 1 numbered "7", the garage that unpaid() and every Setup write to.
            garage(uow, 1, "7", 7);
            if (setup)
                setup(uow);
        });
        // Prices are read again once the unit of work has written SPRCEN, so the reader prices
        // units with the values above.
        dm().reopenPrices();
    }

    // Garages kod 1..n numbered "N-k", owner "Владелец k" responsible, one charge of k*100.
    void addGarages(int n) {
        dm().unitOfWork([&](UnitOfWork& uow) {
            // Starts at 2 because the constructor made garage 1; owner kods 100+k and charge kods
            // 1000+k stay clear of the kods the cases use.
            for (int k = 2; k <= n; ++k) {
                garage(uow, k, QStringLiteral("N-%1").arg(k), k);
                owner(uow, 100 + k, k, QStringLiteral("Владелец %1").arg(k), 1);
                // One charge of k*100 and no payment, so garage k owes exactly k*100.
                charge(uow, 1000 + k, k, k * 100);
            }
        });
    }

    // Prints with no progress display; the outcome carries any refusal message.
    BankReceiptsRun run(const QList<int>& garages) {
        NoProgress none;
        return printBankReceipts(session, garages, none);
    }
    QString printed(const QList<int>& garages) {
        const BankReceiptsRun r = run(garages);
        // A message, or anything but exactly one opened file, is logged so that a failing
        // comparison below comes with its cause.
        if (r.outcome.hasMessage() || shell.opened.size() != 1)
            qWarning() << "run:" << r.outcome.message;
        // Empty when nothing was opened, which makes every later contains() fail.
        return shell.opened.isEmpty() ? QString() : savedText(shell.opened.last());
    }
};

// A charge of summa on garage 1 with its purpose and due date; a nonzero paid becomes dues payment
// kod+500 against it, so unpaid(…, 1000, 400, …) leaves 600 owed.
void unpaid(UnitOfWork& uow, int kod, const char* nazn, double summa, double paid, QDate srok) {
    charge(uow, kod, 1, summa);
    amend(uow, "NACHISL", kod, {{"NAZN", nazn}, {"SROK", QDateTime(srok, QTime(0, 0))}});
    if (paid)
        duesPayment(uow, kod + 500, 1, kod, paid);
}

// Two charges partly paid, electricity 10 units owed, hot water overpaid.
void twoChargesAndElectricity(UnitOfWork& uow) {
    // Owner kod 1 of garage 1, whose name and address the receipt prints as the payer's.
    owner(uow, 1, 1, "Иванов Иван", 1);
    amend(uow, "VLAD", 1, {{"ADRES", "ул. Ленина, 1"}});
    unpaid(uow, 10, "Взнос 2023", 1000, 400, QDate(2023, 12, 31));
    unpaid(uow, 11, "Взнос 2024", 1200, 0, QDate(2024, 12, 31));
    // Type 2 (electricity): 30 units read, 20 paid for 110, so 10 units at 5.5 = 55 are owed.
    reading(uow, 20, 1, 2, 30);
    resourcePayment(uow, 21, 1, 2, 20, 110);
    // Type 4: 5 units read but 6 paid for 720, an overpayment that yields no line.
    reading(uow, 22, 1, 4, 5);
    resourcePayment(uow, 23, 1, 4, 6, 720);
}

// QString::count returns qsizetype; the cast lets QCOMPARE compare it with an int.
int count(const QString& text, const QString& what) {
    return int(text.count(what));
}

}  // namespace

void TstBankReceipts::debtLines_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Lines>("lines");
    // A charge paid in full, and type 3 read and paid to the unit (4 units for 160): no line at
    // all.
    QTest::newRow("nothing owed") << Setup([](UnitOfWork& uow) {
        unpaid(uow, 10, "Взнос 2024", 1000, 1000, QDate(2024, 1, 1));
        reading(uow, 20, 1, 3, 4);
        resourcePayment(uow, 21, 1, 3, 4, 160);
    }) << Lines{};
    // Charges come first, 2023 before 2024 by due date, then resources by type; the added 0.5
    // units of type 5 cost 0.5 × 1800 = 900.
    QTest::newRow("charges by term, then resources in their order")
        << Setup([](UnitOfWork& uow) {
               twoChargesAndElectricity(uow);
               reading(uow, 24, 1, 5, 0.5);
           })
        << Lines{{"Взнос 2023", 600},
                 {"Взнос 2024", 1200},
                 {"Оплата 10 (ед.) электроэнергии", 55},
                 {"Оплата 0,5 (ед.) отопления", 900}};
    // The same purpose and date still give one line per charge: 1000 − 300 = 700, then 1000, not
    // merged.
    QTest::newRow("two alike charges are two debts") << Setup([](UnitOfWork& uow) {
        unpaid(uow, 10, "Взнос", 1000, 300, QDate(2024, 1, 1));
        unpaid(uow, 11, "Взнос", 1000, 0, QDate(2024, 1, 1));
    }) << Lines{{"Взнос", 700}, {"Взнос", 1000}};
    // 0.1 + 0.2 units read against 0.3 paid for 1.65 (0.3 × 5.5) differ only by double rounding,
    // which must not surface as a debt.
    QTest::newRow("noise of fractional sums owes nothing") << Setup([](UnitOfWork& uow) {
        reading(uow, 20, 1, 2, 0.1);
        reading(uow, 21, 1, 2, 0.2);
        resourcePayment(uow, 22, 1, 2, 0.3, 1.65);
    }) << Lines{};
}

void TstBankReceipts::debtLines() {
    QFETCH(Setup, setup);
    QFETCH(Lines, lines);
    Batch t(setup);
    // Reads garage 1's debt lines directly, without printing anything.
    const QList<DebtLine> got = t.dm().readOnly(
        [&](UnitOfWork& uow) { return ReceiptGarageReader(uow, t.dm().prices()).read(1).lines; });
    // Only purpose and amount are compared, in the reader's order.
    Lines flat;
    for (const DebtLine& l : got)
        flat.append({l.nazn, l.amount});
    QCOMPARE(flat, lines);
}

void TstBankReceipts::oneGarageOneReceipt() {
    Batch t(twoChargesAndElectricity);
    const QString text = t.printed({1});
    // One garage: one notice and one receipt half, with no page break.
    QCOMPARE(count(text, "Извещение"), 1);
    QCOMPARE(count(text, "Квитанция"), 1);
    QCOMPARE(count(text, "\f"), 0);
    QVERIFY(text.contains(QStringLiteral("Получатель платежа: ГСК «Северный»")));
    // The newline inside BDATA comes back as \v, a line break within the paragraph.
    QVERIFY(text.contains(QStringLiteral("р/с 40703810000000000001\vПАО Сбербанк, БИК 044525225")));
    QVERIFY(text.contains(QStringLiteral("Плательщик: Иванов Иван")));
    QVERIFY(text.contains(QStringLiteral("Адрес плательщика: ул. Ленина, 1")));
    // A '#' left over means a placeholder went unreplaced; on failure the whole text is printed.
    QVERIFY2(!text.contains(u'#'), qPrintable(text));
    QVERIFY(t.shell.opened.first().endsWith(QStringLiteral("Export/Kvit_010324_100000.rtf")));
}

void TstBankReceipts::manyGaragesLeaveNoMarkers() {
    Batch t;
    t.addGarages(12);
    QList<int> garages;
    // Descending on purpose: pages must follow the list passed in, not the kods.
    for (int k = 12; k >= 2; --k)  // the grid's order, not the keys'
        garages << k;
    garages << 1;
    const QString text = t.printed(garages);
    QCOMPARE(count(text, "Извещение"), 12);
    // Twelve receipts with a page break between each pair: 11.
    QCOMPARE(count(text, "\f"), 11);
    // No placeholder sign or region marker of the template may survive into the output.
    for (const char* left : {"#", "START", "END", "_n", "_m"})
        QVERIFY2(!text.contains(QLatin1String(left)), left);
    // Each receipt in the selection's order, on its page, with its own garage and owner.
    const QStringList pages = text.split(u'\f');
    for (int k = 12; k >= 2; --k) {
        // Garage k is at index 12 − k, so k = 12 is on page 0 and k = 2 on page 10; garage 1 comes
        // last, on page 11.
        const QString& page = pages[12 - k];
        QCOMPARE(count(page, QStringLiteral("Гараж № N-%1\a").arg(k)), 2);
        QCOMPARE(count(page, QStringLiteral("Плательщик: Владелец %1\r").arg(k)), 2);
        // The total is k*100 in the receipt's money format, e.g. 1 200,00 for k = 12.
        QCOMPARE(count(page, "Итого к оплате:\a\a" + groupedMoneyText(k * 100.0) + "\a"), 2);
    }
    QVERIFY(pages[11].contains(QStringLiteral("Гараж № 7\a")));
}

void TstBankReceipts::garageWithoutDebts() {
    Batch t;
    const QString text = t.printed({1});
    // Header row, then one blank row, then the total of 0: in both halves.
    QCOMPARE(count(text, "Сумма, руб.\a\a\a\a\a\a\a\aИтого к оплате:\a\a0,00\a"), 2);
    QVERIFY(text.contains(QStringLiteral("Гараж № 7\a")));
    // With no owner the payer is left blank instead of the run refusing.
    QVERIFY(text.contains(QStringLiteral("Плательщик: \r")));
}

void TstBankReceipts::threeLinesInEachRegion_data() {
    QTest::addColumn<QString>("form");
    QTest::newRow("the program's template") << QString();
    // Saved again by a word processor after an edit left runs ending inside placeholders.
    QTest::newRow("edited in a word processor") << QStringLiteral("kvitb-edited.rtf");
}

void TstBankReceipts::threeLinesInEachRegion() {
    QFETCH(QString, form);
    Batch t(twoChargesAndElectricity);
    // An empty form keeps the installed template; otherwise the data file takes kvitb.rtf's place.
    if (!form.isEmpty()) {
        const QString installed = t.session.trueCurrentDir + "Resources/kvitb.rtf";
        // QFile::copy does not overwrite an existing file, so the installed one is removed first.
        QFile::remove(installed);
        QVERIFY(QFile::copy(QStringLiteral(KORVEL_SOURCE_DIR "/tests/documents/data/") + form,
                            installed));
    }
    const QString text = t.printed({1});
    // The three debts of twoChargesAndElectricity, 600 + 1 200 + 55 = 1 855; the overpaid hot
    // water is absent.
    const QString rows = QStringLiteral(
        "Сумма, руб.\a\a"
        "\aВзнос 2023\a01.03.2024\a600,00\a\a"
        "\aВзнос 2024\a01.03.2024\a1\u202F200,00\a\a"
        "\aОплата 10 (ед.) электроэнергии\a01.03.2024\a55,00\a\a"
        "\aИтого к оплате:\a\a1\u202F855,00\a");
    // The whole block must appear in each half, so the row region is expanded the same way in
    // both.
    QCOMPARE(count(text, rows), 2);
    QCOMPARE(count(text, "Гараж № 7\a"), 2);
    QVERIFY2(!text.contains(u'#'), qPrintable(text));
}

// Sums that carry the noise of doubles print to kopecks, units to three decimals.
void TstBankReceipts::figuresToKopecks() {
    Batch t([](UnitOfWork& uow) {
        // A sum carrying double noise must print as 11 308,69.
        unpaid(uow, 10, "Взнос 2024", 11308.6900000024, 0, QDate(2024, 12, 31));
        // These units print as 155,521 and cost about 855.365 at 5.5, printed 855,37; the total is
        // 11 308,69 + 855,37 = 12 164,06.
        reading(uow, 20, 1, 2, 155.52099533437);
    });
    const QString text = t.printed({1});
    const QString rows = QStringLiteral(
        "\aВзнос 2024\a01.03.2024\a11\u202F308,69\a\a"
        "\aОплата 155,521 (ед.) электроэнергии\a01.03.2024\a855,37\a\a"
        "\aИтого к оплате:\a\a12\u202F164,06\a");
    QVERIFY2(count(text, rows) == 2, qPrintable(text));
}

void TstBankReceipts::refusals_data() {
    QTest::addColumn<int>("zk");
    QTest::addColumn<QList<int>>("garages");
    QTest::addColumn<bool>("withTemplate");
    QTest::addColumn<QString>("message");
    QTest::newRow("no right") << 0 << QList<int>{1} << true
                              << "Недостаточно прав для совершения данной операции!";
    QTest::newRow("nothing selected") << 1 << QList<int>{} << true << "Выберите нужные записи";
    QTest::newRow("template missing") << 1 << QList<int>{1} << false << "Ошибка открытия шаблона";
}

void TstBankReceipts::refusals() {
    QFETCH(int, zk);
    QFETCH(QList<int>, garages);
    QFETCH(bool, withTemplate);
    QFETCH(QString, message);
    Batch t;
    t.prv().ZK = zk;
    if (!withTemplate)
        QFile::remove(t.session.trueCurrentDir + "Resources/kvitb.rtf");
    // Each refusal is reported through the outcome's message.
    QCOMPARE(t.run(garages).outcome.message, message);
    QVERIFY(t.shell.opened.isEmpty());
    // Refusals come before any file work: nothing is opened and not even the Export folder is
    // made.
    QVERIFY(!QDir(t.session.trueCurrentDir + "Export").exists());
}

QTEST_GUILESS_MAIN(TstBankReceipts)
#include "tst_bank_receipts.moc"
