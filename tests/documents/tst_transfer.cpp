/*
 * Drives the change of a garage's owner against a session fixture with one garage and two owners.
 * acceptTransfer ends the seller's ownership and adds the buyer, openTransfer and acceptTransfer
 * refuse without the ZG right or for an unsaved garage, contractFill turns the typed price into
 * the #Sum# and #SumProp# values, and printContract saves the contract into Export and opens it
 * through the shell stub. Each test builds its own Transfer, so database changes do not carry over
 * between cases, and refusal cases check that nothing was written.
 */
#include <QtTest>
#include "card/card_commands.h"
#include "documents/transfer_commands.h"
#include "tests/documents/document_files.h"
#include "tests/support/rows.h"
#include "tests/support/saved_file.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The change of owner: what it writes, and the contract it prints.
class TstTransfer : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void sellerClosedAndNewOwnerAdded();
    void otherResponsibleRefusesTheWholeTransfer();
    void badShareWritesNothing();
    void refusals_data();
    void refusals();
    void price_data();
    void price();
    void contractSavedUnderItsName_data();
    void contractSavedUnderItsName();
};

namespace {

// Garage kod 1 "12А" of 6 × 3.5 m with owners A (kod 1, responsible) and B (kod 2); the
// card shows it.
struct Transfer : TestSession {
    Transfer() {
        // ZG of 1 lets the transfer pass the rights check; refusals overrides it per row.
        prv().ZG = 1;
        // Templates are installed in the session folder before any contract is printed.
        installTemplates(session.trueCurrentDir);
        dm().unitOfWork([](UnitOfWork& uow) {
            amend(uow, "MDAT", 1,
                  {{"NAIM", "ГСК «Северный»"}, {"FAKADR", "г. Пермь, ул. Гаражная, 5"}});
            // 6 × 3.5 gives the 21 square meters the printed contract is expected to show.
            garage(uow, 1, "12А", 12, "Кирпичный", 6, 3.5);
            // The last argument makes owner 1 responsible; owner 2 is added with 0.
            owner(uow, 1, 1, "Иванов", 1);
            // These seller fields are quoted in the printed contract.
            amend(uow, "VLAD", 1,
                  {{"NUMPAS", "5704 123456"},
                   {"PASVYDKEM", "ОВД Ленинского района"},
                   {"PASVYD", QDateTime(QDate(2010, 5, 4), QTime(0, 0))},
                   {"ADRES", "ул. Мира, 3"}});
            owner(uow, 2, 1, "Сидоров", 0);
        });
        // Points the session at the garage the transfer works on.
        session.kodGar = 1;
    }

    // Builds a transfer from owner 1 to a buyer named fio; otv asks for the buyer to become
    // responsible, and grounds supplies the registration details the contract quotes.
    TransferInput to(const QString& fio, bool otv) {
        TransferInput in;
        in.sellerKod = 1;
        in.city = QStringLiteral("Пермь");
        in.price = QStringLiteral("150000");
        in.grounds = {"справки ГСК", "12.03.2011", "59-БГ", "123456", "10.03.2011", "59-59-01/001"};
        in.owner.fio = fio;
        in.owner.otv = otv;
        in.owner.numPas = QStringLiteral("5705 654321");
        in.owner.pasVydKem = QStringLiteral("УФМС");
        in.owner.adres = QStringLiteral("ул. Мира, 7");
        // This date and way of acquisition also become the seller's closing date and way.
        in.owner.datPr = QDate(2024, 3, 3);
        in.owner.sposPr = QStringLiteral("Купля-продажа");
        return in;
    }
    QVariantMap ownerRow(int kod) { return dm().rowByKod(ds::VldTab(), kod); }
    int ownersNamed(const QString& fio) {
        return dm().scalar("select count(*) from VLAD where FIO=:FIO", {{"FIO", fio}}).toInt();
    }
};

}  // namespace

void TstTransfer::sellerClosedAndNewOwnerAdded() {
    Transfer t;
    // The Result is true on success and holds the new owner's kod.
    const Result<int> added = acceptTransfer(t.session, t.to("Петров", true));
    QVERIFY2(added, qPrintable(added.outcome.message));
    const QVariantMap seller = t.ownerRow(1);
    // The seller loses responsibility and takes the buyer's date and way as the end of ownership.
    QCOMPARE(seller.value("OTV").toInt(), 0);
    QCOMPARE(seller.value("DATOT").toDateTime().date(), QDate(2024, 3, 3));
    QCOMPARE(seller.value("SPOSOT").toString(), QStringLiteral("Купля-продажа"));
    const QVariantMap buyer = t.ownerRow(*added);
    QCOMPARE(buyer.value("FIO").toString(), QStringLiteral("Петров"));
    QCOMPARE(buyer.value("KOD_GAR").toInt(), 1);
    QCOMPARE(buyer.value("OTV").toInt(), 1);
    QCOMPARE(buyer.value("DATPR").toDateTime().date(), QDate(2024, 3, 3));
    QCOMPARE(buyer.value("SPOSPR").toString(), QStringLiteral("Купля-продажа"));
    // Nothing the dialog does not ask for: null, not empty texts.
    for (const char* column : {"PASVYD", "BIRTHDAY", "NUMLGOT", "DATOT", "SPOSOT"})
        QVERIFY2(buyer.value(column).isNull(), column);
    // No share was typed, and the share numerator is 1.
    QCOMPARE(buyer.value("DOLA1").toInt(), 1);
    // A count of 1 shows the way of acquisition is in SPR_VP without a duplicate.
    QCOMPARE(t.dm().scalar("select count(*) from SPR_VP where NAZV='Купля-продажа'").toInt(), 1);
    // The other co-owner is not made responsible by the transfer.
    QCOMPARE(t.ownerRow(2).value("OTV").toInt(), 0);
}

void TstTransfer::otherResponsibleRefusesTheWholeTransfer() {
    Transfer t;
    // Owner 2 becomes responsible too, so a buyer marked responsible would be another one.
    t.dm().unitOfWork([](UnitOfWork& uow) { amend(uow, "VLAD", 2, {{"OTV", 1}}); });
    const QVariantMap sellerBefore = t.ownerRow(1);
    TransferInput in = t.to("Петров", true);
    const Result<int> refused = acceptTransfer(t.session, in);
    QVERIFY(!refused);
    QCOMPARE(refused.outcome.message,
             QStringLiteral("Уже выбран другой ответственный. Снимите отметку."));
    QCOMPARE(t.ownerRow(1), sellerBefore);  // the garage keeps its owner
    QCOMPARE(t.ownersNamed("Петров"), 0);
    // With the mark cleared the same input is accepted, so the refusal came only from the
    // responsibility check.
    in.owner.otv = false;
    QVERIFY(acceptTransfer(t.session, in));
    QCOMPARE(t.ownersNamed("Петров"), 1);
    QCOMPARE(t.ownerRow(1).value("DATOT").toDateTime().date(), QDate(2024, 3, 3));
}

void TstTransfer::badShareWritesNothing() {
    Transfer t;
    TransferInput in = t.to("Петров", true);
    // This share is refused, and the checks after it show the refusal came before any write: the
    // seller keeps OTV, has no closing date, and no buyer exists.
    in.owner.dola1 = QStringLiteral("1/2");
    QCOMPARE(acceptTransfer(t.session, in).outcome.message,
             QStringLiteral("Введены ошибочные данные: Числитель"));
    QCOMPARE(t.ownerRow(1).value("OTV").toInt(), 1);
    QVERIFY(t.ownerRow(1).value("DATOT").isNull());
    QCOMPARE(t.ownersNamed("Петров"), 0);
}

void TstTransfer::refusals_data() {
    QTest::addColumn<int>("zg");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("message");
    // Without the right the rights message wins even though the garage is saved.
    QTest::newRow("no right") << 0 << true << "Недостаточно прав для совершения данной операции!";
    // With the right but an unsaved garage, opening is refused with the save-first message.
    QTest::newRow("garage not saved")
        << 1 << false << "Сначала сохраните основные сведения о гараже";
}

void TstTransfer::refusals() {
    QFETCH(int, zg);
    QFETCH(bool, saved);
    QFETCH(QString, message);
    Transfer t;
    t.prv().ZG = zg;
    const auto opened =
        openTransfer(t.session, saved ? GarageState::Saved : GarageState::Unsaved, 1);
    QCOMPARE(opened.outcome.message, message);
    // Only the rights row also calls acceptTransfer, which must refuse the same way and leave the
    // seller responsible.
    if (zg == 0) {
        QCOMPARE(acceptTransfer(t.session, t.to("Петров", false)).outcome.message, message);
        QCOMPARE(t.ownerRow(1).value("OTV").toInt(), 1);
    }
}

void TstTransfer::price_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("refused");  // the message when the price is refused
    const QString notNumber = QStringLiteral("Введены ошибочные данные: Сумма продажи");
    // The limit in this message matches where SumNumToFull stops giving words.
    const QString tooLarge = QStringLiteral(
        "Сумма продажи слишком велика: прописью записываются суммы меньше 1 000 000 000 000 руб.");
    QTest::newRow("dot") << "1500.5"
                         << "1500 руб. 50 коп."
                         << "Одна тысяча пятьсот рублей 50 копеек" << QString();
    QTest::newRow("comma") << "1500,5"
                           << "1500 руб. 50 коп."
                           << "Одна тысяча пятьсот рублей 50 копеек" << QString();
    QTest::newRow("whole") << "1500"
                           << "1500 руб. 00 коп."
                           << "Одна тысяча пятьсот рублей 00 копеек" << QString();
    // A gift at zero has only the kopeck words.
    QTest::newRow("gift at zero") << "0"
                                  << "0 руб. 00 коп."
                                  << "00 копеек" << QString();
    // The largest amount below a trillion is accepted and spelled in full.
    QTest::newRow("largest the words say")
        << "999999999999.99"
        << "999999999999 руб. 99 коп."
        << "Девятьсот девяносто девять миллиардов девятьсот девяносто девять миллионов девятьсот "
           "девяносто девять тысяч девятьсот девяносто девять рублей 99 копеек"
        << QString();
    QTest::newRow("empty") << "" << QString() << QString() << notNumber;
    QTest::newRow("not a number") << "сто" << QString() << QString() << notNumber;
    QTest::newRow("a trillion") << "1000000000000" << QString() << QString() << tooLarge;
    // The third decimal rounds the kopecks up to a whole trillion, which is refused although the
    // typed rubles are below it.
    QTest::newRow("kopecks carrying to a trillion")
        << "999999999999,996" << QString() << QString() << tooLarge;
    QTest::newRow("seventeen digits") << "12345678901234567" << QString() << QString() << tooLarge;
    // Long digit strings are refused as too large, not as text that is no number.
    QTest::newRow("pasted account number")
        << "40702810900000012345" << QString() << QString() << tooLarge;
    QTest::newRow("more digits than a number holds")
        << QString(400, u'9') << QString() << QString() << tooLarge;
}

void TstTransfer::price() {
    QFETCH(QString, typed);
    QFETCH(QString, sum);
    QFETCH(QString, words);
    QFETCH(QString, refused);
    Transfer t;
    TransferInput in = t.to("Петров", true);
    in.price = typed;
    // The contract kind is fixed because only the price handling differs between rows.
    const Result<ContractFill> fill = contractFill(t.session, Contract::Gift, in);
    if (!refused.isEmpty()) {
        QCOMPARE(fill.outcome.message, refused);
        // printContract refuses with the same message and opens nothing through the shell.
        QCOMPARE(printContract(t.session, Contract::Gift, in).message, refused);
        QVERIFY(t.shell.opened.isEmpty());
        return;
    }
    QVERIFY(fill);
    // Each value is checked as a placeholder-and-text pair in the fill.
    QVERIFY(fill->values.contains({QStringLiteral("#Sum#"), sum}));
    QVERIFY(fill->values.contains({QStringLiteral("#SumProp#"), words}));
}

void TstTransfer::contractSavedUnderItsName_data() {
    QTest::addColumn<int>("contract");
    QTest::addColumn<QString>("numGar");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    // The file name joins the contract's short name, the garage number, seller and buyer surnames
    // and the clock's day, month, two-digit year, hour, minute and second.
    QTest::newRow("sale") << int(Contract::Sale) << "12А"
                          << "ДКП Гараж_12А_Иванов_Петров_030324_140509.doc"
                          << "ДОГОВОР КУПЛИ-ПРОДАЖИ ГАРАЖА";
    // A slash in the garage number becomes an underscore in the file name but stays as typed in
    // the contract text.
    QTest::newRow("gift, a slash in the number")
        << int(Contract::Gift) << "12/А"
        << "Договор дарения Гараж_12_А_Иванов_Петров_030324_140509.doc"
        << "ДОГОВОР ДАРЕНИЯ ГАРАЖА";
}

void TstTransfer::contractSavedUnderItsName() {
    QFETCH(int, contract);
    QFETCH(QString, numGar);
    QFETCH(QString, file);
    QFETCH(QString, title);
    Transfer t;
    // The number is set before printing so both the file name and the text carry it.
    t.dm().unitOfWork([&](UnitOfWork& uow) { amend(uow, "GAR", 1, {{"NUMGAR", numGar}}); });
    // The clock stub fixes the moment that ends up in the file name.
    t.clock.set(QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9)));
    QVERIFY(
        savedQuietly(printContract(t.session, Contract(contract), t.to("Петров", true)), t.shell));
    // Exactly one file is opened, and it lies in Export under the session folder.
    QCOMPARE(t.shell.opened, QStringList{t.session.trueCurrentDir + "Export/" + file});
    const QString text = savedText(t.shell.opened.first());
    // Each fragment must appear in the saved text; the buyer's input has no passport issue date,
    // which leaves two blanks before the issuing office.
    for (const QString& part :
         {title, QStringLiteral("г. Пермь\t03.03.2024"),
          QStringLiteral("Гражданин(ка) Иванов, паспорт 5704 123456, выдан 04.05.2010 "
                         "ОВД Ленинского района, зарегистрированный(ая) по адресу: ул. Мира, 3"),
          QStringLiteral("паспорт 5705 654321, выдан  УФМС"),
          QStringLiteral("гараж № ") + numGar +
              QStringLiteral(" (Кирпичный), общей площадью 21 кв. м"),
          QStringLiteral("территории ГСК «Северный» по адресу: г. Пермь, ул. Гаражная, 5"),
          QStringLiteral("на основании: справки ГСК, что"),
          QStringLiteral("сделана запись регистрации № 59-59-01/001"),
          QStringLiteral("в 150000 руб. 00 коп. (Сто пятьдесят тысяч рублей 00 копеек)")})
        QVERIFY2(text.contains(part), qPrintable(part));
    // No # left means every placeholder in the template was filled.
    QVERIFY2(!text.contains(u'#'), qPrintable(text));
}

QTEST_GUILESS_MAIN(TstTransfer)
#include "tst_transfer.moc"
