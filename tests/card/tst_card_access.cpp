/*
 * Checks the card's pure access rules. cardAccess turns the user's ZG and ZK values and a map of
 * service flags into three things: a save flag, an accept-rows flag and six tab flags.
 * checkTabChange gives a message for an unsaved garage and none for a saved one. Each row of
 * access_data feeds one run of access, and tabChange needs no data.
 */
#include <QtTest>
#include "card/card_access.h"
#include "core/rights.h"

// What the card shows to whom: its save button, the dialogs' accept buttons and its tabs
// under the user's rights and the settings' service flags; the tab change before a save.
class TstCardAccess : public QObject {
    Q_OBJECT

  private slots:
    void access_data();
    void access();
    void tabChange();
};

namespace {

// All five service flags set to 1, the baseline that every data row starts from.
QVariantMap allServices() {
    return {{"CHV_ACT", 1}, {"E_ACT", 1}, {"HV_ACT", 1}, {"GV_ACT", 1}, {"O_ACT", 1}};
}

// Copies allServices and sets one flag to 0, so each row switches off exactly one service.
QVariantMap without(const char* flag) {
    QVariantMap sett = allServices();
    sett.insert(flag, 0);
    return sett;
}

}  // namespace

using Tabs = QVector<bool>;  // basics, dues, electricity, cold water, hot water, heating

void TstCardAccess::access_data() {
    QTest::addColumn<int>("zg");
    QTest::addColumn<int>("zk");
    QTest::addColumn<QVariantMap>("sett");
    QTest::addColumn<bool>("save");
    QTest::addColumn<Tabs>("tabs");
    const Tabs all{true, true, true, true, true, true};
    const Tabs basicsOnly{true, false, false, false, false, false};
    QTest::newRow("may change everything") << 1 << 2 << allServices() << true << all;
    QTest::newRow("ZG 0: no saving") << 0 << 2 << allServices() << false << all;
    // ZK 0 hides every tab but basics. The last row shows this also holds when a service flag is
    // already off.
    QTest::newRow("ZK 0: basics only") << 1 << 0 << allServices() << true << basicsOnly;
    QTest::newRow("ZK 1: tabs for viewing") << 1 << 1 << allServices() << true << all;
    QTest::newRow("heating off") << 1 << 2 << without("O_ACT") << true
                                 << Tabs{true, true, true, true, true, false};
    // ZG 0 and a dues flag of 0 together: saving is off and only the dues tab is hidden, so the
    // two rules apply side by side.
    QTest::newRow("dues off") << 0 << 1 << without("CHV_ACT") << false
                              << Tabs{true, false, true, true, true, true};
    QTest::newRow("hot water off, ZK 0") << 1 << 0 << without("GV_ACT") << true << basicsOnly;
}

void TstCardAccess::access() {
    QFETCH(int, zg);
    QFETCH(int, zk);
    QFETCH(QVariantMap, sett);
    QFETCH(bool, save);
    QFETCH(Tabs, tabs);
    Prv prv;
    prv.ZG = zg;
    prv.ZK = zk;
    const CardAccess a = cardAccess(prv, sett);
    QCOMPARE(a.save, save);
    // acceptRows must equal save in every row, so the dialogs' accept buttons are checked against
    // the save column.
    QCOMPARE(a.acceptRows, save);
    // Copied into a Tabs vector so it compares element by element with the expected column.
    QCOMPARE(Tabs(a.tabs.begin(), a.tabs.end()), tabs);
}

void TstCardAccess::tabChange() {
    QCOMPARE(checkTabChange(GarageState::Unsaved).message, QString(kSaveBasicsFirstMessage));
    QVERIFY(!checkTabChange(GarageState::Saved).hasMessage());
}

QTEST_GUILESS_MAIN(TstCardAccess)
#include "tst_card_access.moc"
