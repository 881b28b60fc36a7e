/*
 * Tests the price directory at two levels: savePrices and loadPriceTexts called directly on a TDM,
 * and the TSprCen dialog driven by clicks and keys. Each case starts from a fresh database seeded
 * with kSeed. The TDM price cache is checked through forResource, where resources 2 to 5 map to
 * EE, HV, GV and OT, to see that a save or a load refreshes it. Input is read and shown in the
 * Russian locale with a comma separator. Every refusal must leave both the table and the cache at
 * the seed.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include "core/rights.h"
#include "data/datasets.h"
#include "data/tdm.h"
#include "reference/price_directory.h"
#include "reference/tsprcen.h"
#include "tests/support/scripted_seams.h"
#include "tests/support/test_db.h"
#include "tests/support/test_session.h"

// The price directory: who may change the prices, what reads as a price, and that the
// price cache follows a save.
class TstPriceDirectory : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void refusedWithoutRight();
    void saveUpdatesTableAndCache();
    void badInput_data();
    void badInput();
    void nullPriceLoadsEmpty();
    void dialog();
    void dialogRefusesBadPrice_data();
    void dialogRefusesBadPrice();
    void longPriceShownWhole();
    void escapeCancels();
};

namespace {

// The seed prices of a new database.
const QVariantMap kSeed{{"KOD", 1}, {"EE", 5.5}, {"HV", 40.0}, {"GV", 200.0}, {"OT", 30.0}};

// Sets only SC, so each case varies just the price right and leaves every other right at Prv's
// default.
Prv withPriceRight(int level) {
    Prv prv;
    prv.SC = level;
    return prv;
}

// SPRCEN as another copy of the program sees it (committed rows only).
QVariantMap storedPrices(const TestDb& db) {
    // A second connection sees only committed rows. A table with other than one row gives an empty
    // map, which never equals kSeed.
    auto other = db.connect();
    const RowSet rows = other->open(ds::SprCen());
    return rows.rowCount() == 1 ? rows.rowMap(0) : QVariantMap();
}

}  // namespace

// The Russian locale makes the comma the decimal separator, both for parsing typed prices and for
// formatting shown ones.
void TstPriceDirectory::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TstPriceDirectory::refusedWithoutRight() {
    TestDb db;
    auto tdm = db.connect();
    // Filling the cache first means forResource(2) = 5.5 below is the seed EE price, still in
    // place after the refusal.
    tdm->reopenPrices();
    const PriceSave r = savePrices(*tdm, withPriceRight(kLevelView), {"1", "2", "3", "4"});
    QVERIFY(!r.saved());
    QCOMPARE(r.outcome.message, QString::fromUtf8(kNoRightsMessage));
    QCOMPARE(storedPrices(db), kSeed);
    QCOMPARE(tdm->prices().forResource(2), 5.5);
}

void TstPriceDirectory::saveUpdatesTableAndCache() {
    TestDb db;
    auto tdm = db.connect();
    tdm->reopenPrices();
    // A leading separator is accepted, so ",5" is stored as 0.5, while a lone "," is refused in
    // badInput.
    const PriceSave r = savePrices(*tdm, withPriceRight(kLevelEdit), {"6,75", "0", "12", ",5"});
    QVERIFY2(r.saved(), qPrintable(r.outcome.message));
    QCOMPARE(storedPrices(db),
             (QVariantMap{{"KOD", 1}, {"EE", 6.75}, {"HV", 0.0}, {"GV", 12.0}, {"OT", 0.5}}));
    QCOMPARE(tdm->prices().forResource(2), 6.75);
    QCOMPARE(tdm->prices().forResource(3), 0.0);  // a price of 0 is a price
    QCOMPARE(tdm->prices().forResource(5), 0.5);

    PriceTexts shown;
    // Loading formats the prices back in the locale with no trailing zeros: 12.0 is shown as "12"
    // and 0.5 as "0,5".
    QVERIFY(!loadPriceTexts(*tdm, shown).hasMessage());
    QCOMPARE(QStringList({shown.ee, shown.hv, shown.gv, shown.ot}),
             QStringList({"6,75", "0", "12", "0,5"}));
}

// Each row puts one bad text into one field (0 EE, 1 HV, 2 GV, 3 OT). The rows are spread over all
// four fields, so every caption appears in a message.
void TstPriceDirectory::badInput_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("field");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("lone separator") << "," << 1;
    QTest::newRow("two separators") << "1,2,3" << 2;
    QTest::newRow("letters") << "abc" << 3;
    QTest::newRow("other separator") << "1.5" << 0;
    QTest::newRow("infinity") << "inf" << 1;
    QTest::newRow("negative") << "-5" << 2;
    QTest::newRow("exponent") << "1e5" << 3;
    QTest::newRow("plus sign") << "+5" << 0;
    QTest::newRow("group separator") << "1 000" << 1;
}

void TstPriceDirectory::badInput() {
    QFETCH(QString, text);
    QFETCH(int, field);
    TestDb db;
    auto tdm = db.connect();
    tdm->reopenPrices();
    QString values[] = {"1", "2", "3", "4"};
    // The other three values are valid, so the refusal can only come from the chosen field.
    values[field] = text;
    const PriceSave r =
        savePrices(*tdm, withPriceRight(kLevelEdit), {values[0], values[1], values[2], values[3]});
    QVERIFY(!r.saved());
    // kPriceCaptions is indexed by field position, in the same EE, HV, GV, OT order as the
    // arguments and the edits.
    const QString caption = QString::fromUtf8(kPriceCaptions[field]);
    QCOMPARE(r.outcome.message, "Введены неверные значения: " + caption);
    QCOMPARE(r.outcome.field, caption);
    QCOMPARE(storedPrices(db), kSeed);
    QCOMPARE(tdm->prices().forResource(2), 5.5);
}

void TstPriceDirectory::nullPriceLoadsEmpty() {
    TestDb db;
    auto tdm = db.connect();
    // Writes SPRCEN directly, without savePrices: EE is null and HV is tiny. The cache is never
    // reopened here, so forResource(4) = 2.5 below can only come from the load.
    tdm->unitOfWork([&](UnitOfWork& uow) {
        uow.update(ds::SprCen(),
                   {{"KOD", 1}, {"EE", QVariant()}, {"HV", 1e-6}, {"GV", 2.5}, {"OT", 0.0}});
    });
    PriceTexts shown;
    QVERIFY(!loadPriceTexts(*tdm, shown).hasMessage());
    // No exponent: what the edit shows must read back as the same price.
    QCOMPARE(QStringList({shown.ee, shown.hv, shown.gv, shown.ot}),
             QStringList({"", "0,000001", "2,5", "0"}));
    QCOMPARE(tdm->prices().forResource(4), 2.5);  // opening refreshes the cache
}

void TstPriceDirectory::dialog() {
    TestSession s;
    TestDb& db = s.db;
    TDM* tdm = s.tdm.get();
    ScriptedPrompter& prompter = s.prompter;
    Prv& prv = s.prv();
    // Starts at viewing level. The same Prv is raised to edit later while the dialog stays open,
    // so rights are read at each click, not at construction.
    prv = withPriceRight(kLevelView);
    TSprCen dlg(s.session);
    QSignalSpy changed(&dlg, &TSprCen::pricesChanged);
    auto* ee = dlg.findChild<QLineEdit*>("edtEE");
    auto* hv = dlg.findChild<QLineEdit*>("edtHV");
    auto* ok = dlg.findChild<QPushButton*>("btnOk");
    QVERIFY(ee && hv && ok);
    // OK being the default button is what makes Return in an edit save, further down.
    QVERIFY(ok->isDefault());
    QCOMPARE(ee->accessibleName(), QString("Электроэнергия"));

    QVERIFY(dlg.load());
    QCOMPARE(ee->text(), QStringLiteral("5,5"));
    dlg.show();

    // Viewing right only: refused, the dialog stays open.
    ee->setText("7");
    ok->click();
    // Exactly one message and the dialog stays open. The typed 7 is kept in the edit and is saved
    // later, together with HV.
    QCOMPARE(prompter.texts(), QStringList{QString::fromUtf8(kNoRightsMessage)});
    QVERIFY(dlg.isVisible());

    // A bad value: refused, still open, nothing changed.
    prv.SC = kLevelEdit;
    // An empty HV is refused even with the edit right, and EE's 7 is not stored either, so a save
    // writes all four prices or none.
    hv->clear();
    ok->click();
    QCOMPARE(prompter.lastText(), QStringLiteral("Введены неверные значения: Холодная вода"));
    QVERIFY(dlg.isVisible());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(storedPrices(db), kSeed);

    // Enter in an edit presses the default button.
    hv->setText("41,5");
    QTest::keyClick(hv, Qt::Key_Return);
    // The count stays at two, so a successful save adds no message. pricesChanged fires once, and
    // the cache then holds both the new EE and the new HV.
    QCOMPARE(prompter.texts().size(), 2);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(tdm->prices().forResource(2), 7.0);
    QCOMPARE(tdm->prices().forResource(3), 41.5);
}

// What the keyboard filter lets through can still arrive pasted: a sign, an exponent, a
// negative price. Each is refused at its own edit, which takes the focus; nothing is saved.
void TstPriceDirectory::dialogRefusesBadPrice_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("field");
    QTest::newRow("negative") << "-5" << 1;
    QTest::newRow("exponent") << "1e5" << 2;
    QTest::newRow("plus sign") << "+5" << 3;
    QTest::newRow("empty") << "" << 0;
}

void TstPriceDirectory::dialogRefusesBadPrice() {
    QFETCH(QString, text);
    QFETCH(int, field);
    TestSession s;
    s.prv() = withPriceRight(kLevelEdit);
    TSprCen dlg(s.session);
    QVERIFY(dlg.load());
    dlg.show();
    const QList<QLineEdit*> edits{
        dlg.findChild<QLineEdit*>("edtEE"), dlg.findChild<QLineEdit*>("edtHV"),
        dlg.findChild<QLineEdit*>("edtGV"), dlg.findChild<QLineEdit*>("edtOT")};
    edits[field]->setText(text);
    // Return is pressed in the next edit round the four (field 3 wraps to edit 0), not in the bad
    // one, so the refusal itself must move focus back.
    QTest::keyClick(edits[(field + 1) % 4], Qt::Key_Return);
    QCOMPARE(s.prompter.texts(),
             QStringList{"Введены неверные значения: " + QString::fromUtf8(kPriceCaptions[field])});
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.focusWidget(), edits[field]);
    QCOMPARE(storedPrices(s.db), kSeed);
}

void TstPriceDirectory::longPriceShownWhole() {
    TestSession s;
    s.prv() = withPriceRight(kLevelEdit);
    // EE gets more digits than a short edit would show; the edit's width must exceed the pixel
    // advance of the whole text.
    s.dm().unitOfWork([](UnitOfWork& uow) {
        uow.update(ds::SprCen(),
                   {{"KOD", 1}, {"EE", 1234567.12345}, {"HV", 40.0}, {"GV", 200.0}, {"OT", 30.0}});
    });
    TSprCen dlg(s.session);
    QVERIFY(dlg.load());
    dlg.show();
    auto* ee = dlg.findChild<QLineEdit*>("edtEE");
    QCOMPARE(ee->text(), QString("1234567,12345"));
    QVERIFY(ee->width() > ee->fontMetrics().horizontalAdvance(ee->text()));
    // Accepted unchanged, the price is saved as it was, not cut to the edit.
    QTest::keyClick(ee, Qt::Key_Return);
    // Accepting the long price unchanged shows no message and stores the full value, so the text
    // round-trips exactly.
    QVERIFY(s.prompter.texts().isEmpty());
    QCOMPARE(storedPrices(s.db).value("EE").toDouble(), 1234567.12345);
}

void TstPriceDirectory::escapeCancels() {
    TestSession s;
    s.prv() = withPriceRight(kLevelEdit);
    TSprCen dlg(s.session);
    QSignalSpy changed(&dlg, &TSprCen::pricesChanged);
    QVERIFY(dlg.load());
    dlg.show();
    auto* ee = dlg.findChild<QLineEdit*>("edtEE");
    ee->setText("9");
    // Escape rejects the dialog: the typed 9 is dropped, no signal fires and the table keeps the
    // seed.
    QTest::keyClick(ee, Qt::Key_Escape);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(storedPrices(s.db), kSeed);
}

QTEST_MAIN(TstPriceDirectory)
#include "tst_price_directory.moc"
