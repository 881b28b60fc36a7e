/*
 * Fills and saves the cash receipt order through PrintKvit and receiptFill, checking the chosen
 * form, the figures and words printed, the purpose line, and the saved file's name and fate. The
 * Receipts fixture holds one garage with payments of each kind, plus cash operations that are
 * zero, negative, below a ruble, noisy, or beyond what the words can spell. PrintKvit saves under
 * Export and asks the shell to open the file; receiptFill only yields the placeholder values,
 * which purposes reads through value().
 */
#include <QtTest>
#include "documents/document_output.h"
#include "documents/receipt_order.h"
#include "tests/documents/document_files.h"
#include "tests/support/rows.h"
#include "tests/support/saved_file.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The cash receipt order: which template, what it says, where it goes.
class TstReceiptOrder : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void amounts_data();
    void amounts();
    void purposes_data();
    void purposes();
    void savedUnderExportAndOpened();
    void notOpenedTellsWhereItLies();
    void missingTemplateOrPayment();
    void amountTheWordsCannotSay();
};

namespace {

// Garage "12А" with a dues charge and payments of every kind; the organisation's details.
struct Receipts : TestSession {
    Receipts() {
        // Every case prints from the installed forms; missingTemplateOrPayment removes one of
        // them.
        installTemplates(session.trueCurrentDir);
        dm().unitOfWork([](UnitOfWork& uow) {
            amend(uow, "MDAT", 1,
                  {{"NAIM", "ГСК «Северный»"},
                   {"GLBUH", "Петрова А. А."},
                   {"KASSIR", "Сидорова Е. В."},
                   {"RUK", "Кузнецов И. И."}});
            garage(uow, 1, "12А", 12);
            charge(uow, 10, 1, 3000);
            amend(uow, "NACHISL", 10, {{"NAZN", "Членский взнос за 2024 год"}});
            // Dues payment 100 against charge 10, whose purpose it prints.
            duesPayment(uow, 100, 1, 10, 1234.56);
            for (int type = 2; type <= 5; ++type)
                resourcePayment(uow, 100 + type, 1, type, 12.5, 100);
            // A zero sum with a fixed date, checked later as the date of drawing up.
            cashOperation(uow, 200, 0, "Пустая операция", "Кассир",
                          QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
            // A negative sum: an expense, printed as 1 500,50 under document number 57, set just
            // below.
            cashOperation(uow, 201, -1500.5, "Хозяйственные расходы", "Иванов");
            cashOperation(uow, 202, 0.5, "Сдача", "Петров");
            amend(uow, "PLATEZ", 201, {{"NUMPP", 57}});
            // Sums as they come out of products and sums of doubles.
            duesPayment(uow, 110, 1, 10, 11308.6900000024);
            resourcePayment(uow, 111, 1, 2, 155.52099533437, 855.37);
        });
    }

    // Kind 0 is the cash journal's request; payer and garage number are the same in every case.
    ReceiptRequest request(int kod, int kind = 0) {
        return {kod, kind, QStringLiteral("Иванов Иван Иванович"), QStringLiteral("12А")};
    }
    QString value(const ReceiptFill& fill, const char* key) {
        for (const RtfReplacement& v : fill.values)
            if (v.first == QLatin1String(key))
                return v.second;
        return QStringLiteral("<none>");
    }
};

}  // namespace

void TstReceiptOrder::amounts_data() {
    QTest::addColumn<int>("payment");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("printed");
    // Zero goes to the paid-out form, with no ruble words before 00 копеек.
    QTest::newRow("zero payment, paid out form")
        << 200 << "РАСХОДНЫЙ КАССОВЫЙ ОРДЕР"
        << QStringList{"Сумма: 00 копеек", "0 руб. 00 коп.", "\a0,00\a",
                       "Дата составления: 01.02.2024\r"};
    // The sign picks the form; the figures and words drop it.
    QTest::newRow("expense prints its absolute value")
        << 201 << "РАСХОДНЫЙ КАССОВЫЙ ОРДЕР"
        << QStringList{"Сумма: Одна тысяча пятьсот рублей 50 копеек", "1500 руб. 50 коп.",
                       "\a1\u202F500,50\a", "Номер документа: 57", "01.02.2024 10:00:00"};
    // The noisy sum prints rounded to 69 kopecks in figures, in rubles and kopecks, and in words.
    QTest::newRow("float noise printed to kopecks")
        << 110 << "ПРИХОДНЫЙ КАССОВЫЙ ОРДЕР"
        << QStringList{"\a11\u202F308,69\a", "11308 руб. 69 коп.",
                       "Одиннадцать тысяч триста восемь рублей 69 копеек"};
    // Half a ruble is positive, so it gets the received form with its КВИТАНЦИЯ part, and the
    // ruble words are left out.
    QTest::newRow("below a ruble, received form")
        << 202 << "ПРИХОДНЫЙ КАССОВЫЙ ОРДЕР"
        << QStringList{"Сумма: 50 копеек", "Сумма: 0 руб. 50 коп.", "\a0,50\a", "КВИТАНЦИЯ",
                       "Принято от: Иванов Иван Иванович"};
}

void TstReceiptOrder::amounts() {
    QFETCH(int, payment);
    QFETCH(QString, title);
    QFETCH(QStringList, printed);
    Receipts t;
    QVERIFY(savedQuietly(PrintKvit(t.session, t.request(payment)), t.shell));
    QCOMPARE(t.shell.opened.size(), 1);
    const QString text = savedText(t.shell.opened.first());
    QVERIFY2(text.contains(title), qPrintable(text));
    for (const QString& p : printed)
        QVERIFY2(text.contains(p), qPrintable(p + QStringLiteral(" in ") + text));
    // No placeholder may be left unreplaced.
    QVERIFY2(!text.contains(u'#'), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("без налога (НДС).")));
    QVERIFY(text.contains(QStringLiteral("Сидорова Е. В.")));
}

void TstReceiptOrder::purposes_data() {
    QTest::addColumn<int>("payment");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("purpose");
    // Kind 0 on a cash operation prints the journal's own purpose.
    QTest::newRow("cash journal: the journal's purpose") << 201 << 0 << "Хозяйственные расходы";
    // Kind 0 on a dues payment prints as kind 1 does: the charge's purpose and the garage number.
    QTest::newRow("cash journal: a dues payment")
        << 100 << 0 << "Членский взнос за 2024 год / Гараж №12А";
    QTest::newRow("dues") << 100 << 1 << "Членский взнос за 2024 год / Гараж №12А";
    // Kinds 2 to 5 name the units and the resource.
    QTest::newRow("electricity") << 102 << 2 << "Оплата 12,5 ед. электроэнергии / Гараж №12А";
    QTest::newRow("cold water") << 103 << 3 << "Оплата 12,5 ед. холодной воды / Гараж №12А";
    QTest::newRow("hot water") << 104 << 4 << "Оплата 12,5 ед. горячей воды / Гараж №12А";
    QTest::newRow("heating") << 105 << 5 << "Оплата 12,5 ед. отопления / Гараж №12А";
    // The unit count is rounded to three decimals.
    QTest::newRow("units to three decimals")
        << 111 << 2 << "Оплата 155,521 ед. электроэнергии / Гараж №12А";
}

void TstReceiptOrder::purposes() {
    QFETCH(int, payment);
    QFETCH(int, kind);
    QFETCH(QString, purpose);
    Receipts t;
    const Result<ReceiptFill> fill = receiptFill(t.session, t.request(payment, kind));
    QVERIFY(fill);
    QCOMPARE(t.value(*fill, "#Oosn#"), purpose);
}

void TstReceiptOrder::savedUnderExportAndOpened() {
    Receipts t;
    // Export does not exist until the first save makes it.
    QVERIFY(!QDir(t.session.trueCurrentDir + "Export").exists());
    PrintKvit(t.session, t.request(201));
    // The second file of the same name gets " (2)" instead of overwriting the first.
    PrintKvit(t.session, t.request(201));  // the same second: a file of its own
    // The name carries document number 57, set on payment 201.
    QCOMPARE(t.shell.opened,
             (QStringList{t.session.trueCurrentDir + "Export/KO_57_010324_100000.rtf",
                          t.session.trueCurrentDir + "Export/KO_57_010324_100000 (2).rtf"}));
    QVERIFY(QFile::exists(t.shell.opened.last()));
}

void TstReceiptOrder::notOpenedTellsWhereItLies() {
    Receipts t;
    // The shell now fails to open the file.
    t.shell.succeed = false;
    const Outcome out = PrintKvit(t.session, t.request(201));
    // The file is still saved, so the result is a warning naming it, not an error.
    QCOMPARE(out.kind, Outcome::Kind::Warning);
    QVERIFY2(out.message.contains(QStringLiteral("KO_57_010324_100000.rtf")),
             qPrintable(out.message));
}

void TstReceiptOrder::missingTemplateOrPayment() {
    Receipts t;
    // There is no payment 999: a message, and nothing is printed.
    QVERIFY(PrintKvit(t.session, t.request(999)).hasMessage());
    // Payment 201 needs ko-2.rtf; without it the fill fails with this message.
    QFile::remove(t.session.trueCurrentDir + "Resources/ko-2.rtf");
    QCOMPARE(PrintKvit(t.session, t.request(201)).message,
             QStringLiteral("Ошибка выгрузки данных"));
    QVERIFY(t.shell.opened.isEmpty());
}

// A sum typed with twenty digits is refused with a message, not printed with other figures.
void TstReceiptOrder::amountTheWordsCannotSay() {
    Receipts t;
    t.dm().unitOfWork(
        [](UnitOfWork& uow) { cashOperation(uow, 203, 4.0702810900000012e19, "Взнос", "Иванов"); });
    QCOMPARE(PrintKvit(t.session, t.request(203)).message,
             QStringLiteral("Сумма платежа слишком велика: прописью записываются суммы меньше "
                            "1 000 000 000 000 руб."));
    // The refusal comes before saving, so no file is opened.
    QVERIFY(t.shell.opened.isEmpty());
}

QTEST_GUILESS_MAIN(TstReceiptOrder)
#include "tst_receipt_order.moc"
