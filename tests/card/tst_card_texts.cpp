/*
 * Checks the formatting functions behind the card's calculated list texts and the debt panel
 * boxes. The Russian default locale, set in initTestCase, gives decimal commas and the narrow
 * no-break group separator. debtPanel_data pairs a dues balance and one resource balance with a
 * display mode and the expected texts, and debtPanel runs debtPanelTexts with fixed unit prices.
 */
#include <QtTest>
#include "card/card_texts.h"
#include "data/tdm.h"

// The owners and passes lists' calculated texts and the debt panel's boxes.
class TstCardTexts : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void ownerAndPassTexts();
    void debtPanel_data();
    void debtPanel();
};

void TstCardTexts::ownerAndPassTexts() {
    QCOMPARE(ownerShareText(1, 2), QStringLiteral("1/2"));
    // Null numerator and denominator still give the slash alone, not an empty text.
    QCOMPARE(ownerShareText(QVariant(), QVariant()), QStringLiteral("/"));
    QCOMPARE(ownerOtvText(1), QStringLiteral("Отв-й"));
    QCOMPARE(ownerOtvText(0), QString());
    // Only the value 1 gives the marker text; 0 and null both give an empty text.
    QCOMPARE(ownerOtvText(QVariant()), QString());
    QCOMPARE(passNumberText(1234), QStringLiteral("Пропуск №1234"));
}

void TstCardTexts::debtPanel_data() {
    QTest::addColumn<double>("dues");
    QTest::addColumn<double>("units");  // balance of each resource
    QTest::addColumn<int>("spot");
    QTest::addColumn<QString>("duesText");
    QTest::addColumn<QString>("electricity");
    // Negative balances are debts and show as positive numbers; in units the amount keeps its own
    // decimals.
    QTest::newRow("debts in units") << -300.0 << -12.5 << int(SpotUnits) << "300,00"
                                    << "12,5";
    // In money the unit balance is multiplied by electricity's price of 4: 12.5 × 4 gives 50,00.
    QTest::newRow("debts in money") << -300.0 << -12.5 << int(SpotCurrency) << "300,00"
                                    << "50,00";
    // Positive balances mean paid ahead and show as zero in either mode.
    QTest::newRow("paid ahead owes nothing") << 100.0 << 5.0 << int(SpotCurrency) << "0,00"
                                             << "0,00";
    // 0.3 - 0.1 - 0.2 leaves a tiny floating-point remainder instead of exactly 0; it must show as
    // zero, not as a debt.
    QTest::newRow("noise of sums is no debt")
        << (0.3 - 0.1 - 0.2) << -5.6e-17 << int(SpotUnits) << "0,00"
        << "0";
    QTest::newRow("money to kopecks, units to three decimals")
        << -11308.6900000024 << -155.52099533437 << int(SpotUnits) << "11\u202F308,69"
        << "155,521";
}

// The resources differ only in their price: electricity at 4 stands for all of them.
void TstCardTexts::debtPanel() {
    QFETCH(double, dues);
    QFETCH(double, units);
    QFETCH(int, spot);
    QFETCH(QString, duesText);
    QFETCH(QString, electricity);
    PriceCache prices;
    prices.unit = {4, 40, 200, 30};
    const DebtPanel panel = debtPanelTexts(dues, {units, 0, 0, 0}, Spot(spot), prices);
    QCOMPARE(panel.dues, duesText);
    QCOMPARE(panel.resources[0], electricity);
    // The second resource's balance is 0; it shows as 0 in units and 0,00 in money.
    QCOMPARE(panel.resources[1], QString(spot == SpotUnits ? "0" : "0,00"));
}

QTEST_GUILESS_MAIN(TstCardTexts)
#include "tst_card_texts.moc"
