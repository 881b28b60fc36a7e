/*
 * Runs the garage card window TGarMain and the owner dialog TVlad offscreen against a fixture
 * database, checking decisions the widgets take on top of the commands. Each test builds a
 * CardFixture, which sets ZG and ZK, switches on the activity flags in SETT with O_ACT from the
 * heating argument, and then reopens the settings. Controls are found by caption through input()
 * or by object name through findChild. Every message shown goes to the session's prompter, which
 * the checks read through lastText and shown.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include "app/style.h"
#include "card/card_access.h"
#include "card/card_list_box.h"
#include "card/install_card.h"
#include "card/owner_commands.h"
#include "card/tgarmain.h"
#include "card/tvlad.h"
#include "data/row_set_model.h"
#include "register/register_model.h"
#include "register/tregistertab.h"
#include "tests/support/captioned_input.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"
#include "ui/tone_grid.h"

using namespace fixture;

// The garage card and the owner dialog offscreen: what the window itself decides (tabs,
// access, key filters, following the register, row painting, a dialog that stays open).
class TstTGarMain : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void tabsRefusedUntilSaved();
    void access_data();
    void access();
    void lengthTakesDigitsOnly();
    void savedGarageFocusedInRegister();
    void refusedSaveNamesItsField_data();
    void refusedSaveNamesItsField();
    void responsibleOwnerKeepsDialogOpen();
    void ownerViewOnly();
    void formerOwnerAndExpiredPass();
};

namespace {

struct CardFixture : TestSession {
    // The defaults give ZG 1, ZK 2 and heating on. reopenSett runs after the update so that the
    // session reads the new flags.
    explicit CardFixture(int zg = 1, int zk = 2, int heating = 1) {
        prv().ZG = zg;
        prv().ZK = zk;
        dm().unitOfWork([&](UnitOfWork& uow) {
            uow.exec("update SETT set CHV_ACT=1, E_ACT=1, HV_ACT=1, GV_ACT=1, O_ACT=:O",
                     {{"O", heating}});
        });
        dm().reopenSett();
    }
    int count(const char* sql, const QVariantMap& params = {}) {
        return dm().scalar(QLatin1String(sql), params).toInt();
    }
};

}  // namespace

// The Russian default locale is set once for all tests, so decimal input takes a comma, as
// lengthTakesDigitsOnly and the lone-separator rows expect.
void TstTGarMain::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    applyKorvelStyle(*qApp);
}

// While the garage is unsaved, each tab from TabDues on is refused: the index snaps back to
// TabBasics and kSaveBasicsFirstMessage is shown. "7Б" has a digit, unlike the "Б" that the
// garage-number check refuses, so the save succeeds.
void TstTGarMain::tabsRefusedUntilSaved() {
    CardFixture f;
    TGarMain card(f.session);
    QVERIFY(card.openNew());
    for (int tab = TabDues; tab < kCardTabCount; ++tab) {
        card.tabs()->setCurrentIndex(tab);
        QCOMPARE(card.tabs()->currentIndex(), int(TabBasics));
        QCOMPARE(f.prompter.lastText(), QString(kSaveBasicsFirstMessage));
    }
    input(&card, "№ гаража")->setText("7Б");
    card.save();
    QCOMPARE(card.state(), GarageState::Saved);
    // Messages from the save are cleared, so the check below sees only what switching tabs shows.
    f.prompter.clear();
    for (int tab = TabDues; tab < kCardTabCount; ++tab) {
        card.tabs()->setCurrentIndex(tab);
        QCOMPARE(card.tabs()->currentIndex(), tab);
    }
    QVERIFY(f.prompter.shown().isEmpty());
}

// tabs holds one flag per tab in index order. ZK 0 leaves only the first tab. ZK 1 with heating 0
// hides only the last tab. ZG 0 hides the save button but keeps every tab.
void TstTGarMain::access_data() {
    QTest::addColumn<int>("zg");
    QTest::addColumn<int>("zk");
    QTest::addColumn<int>("heating");
    QTest::addColumn<bool>("save");
    QTest::addColumn<QList<bool>>("tabs");
    const QList<bool> all{true, true, true, true, true, true};
    QTest::newRow("full rights") << 1 << 2 << 1 << true << all;
    QTest::newRow("register view only") << 0 << 2 << 1 << false << all;
    QTest::newRow("no cash right")
        << 1 << 0 << 1 << true << QList<bool>{true, false, false, false, false, false};
    QTest::newRow("heating off") << 1 << 1 << 0 << true
                                 << QList<bool>{true, true, true, true, true, false};
}

void TstTGarMain::access() {
    QFETCH(int, zg);
    QFETCH(int, zk);
    QFETCH(int, heating);
    QFETCH(bool, save);
    QFETCH(QList<bool>, tabs);
    CardFixture f(zg, zk, heating);
    // The garage is seeded after the fixture has set the flags and before the card opens it.
    f.dm().unitOfWork([](UnitOfWork& uow) { garage(uow, 1, "1", 1); });
    TGarMain card(f.session);
    QVERIFY(card.openExisting(1));
    // The save flag is judged by whether btnSave is hidden, not by whether it is disabled.
    QCOMPARE(!card.findChild<QPushButton*>("btnSave")->isHidden(), save);
    for (int tab = 0; tab < kCardTabCount; ++tab)
        QCOMPARE(card.tabs()->isTabVisible(tab), tabs[tab]);
}

// Letters are dropped as they are typed while digits and the comma pass, so "3a,5b" ends as "3,5".
void TstTGarMain::lengthTakesDigitsOnly() {
    CardFixture f;
    TGarMain card(f.session);
    QVERIFY(card.openNew());
    QLineEdit* length = input(&card, "Длина");
    length->clear();
    QTest::keyClicks(length, "3a,5b");
    QCOMPARE(length->text(), QString("3,5"));
}

// followCard ties the card to the register tab: saving the new garage reloads the register, which
// then holds 2 seeded garages plus the new one, 3 in all, with the saved row focused.
void TstTGarMain::savedGarageFocusedInRegister() {
    CardFixture f;
    f.dm().unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "1", 1);
        garage(uow, 2, "2", 2);
    });
    TRegisterTab tab(f.session);
    tab.reload();
    QVERIFY(tab.waitUntilLoaded());
    TGarMain card(f.session);
    followCard(card, tab);
    QVERIFY(card.openNew());
    input(&card, "№ гаража")->setText("15");
    card.save();
    // Wait for the reload the save set off before reading the count and the focus.
    QVERIFY(tab.waitUntilLoaded());
    QCOMPARE(f.prompter.lastText(), QString(kGarageAddedMessage));
    QCOMPARE(tab.garageCount(), 3);
    QCOMPARE(tab.focusedKod(), std::optional<int>(f.session.kodGar));

    // A refused save keeps what was typed and leaves the register as it was.
    input(&card, "№ гаража")->setText("Б");
    // Focus is moved to row 0 first, so an unchanged focus afterwards proves that the refused save
    // did not refocus.
    tab.focusRow(0);
    card.save();
    QCOMPARE(f.prompter.lastText(), QString(kBadInputMessage) + ": № гаража");
    QCOMPARE(input(&card, "№ гаража")->text(), QString("Б"));
    QCOMPARE(tab.focusedKod(), tab.model()->kodAt(0));
}

// A number the save cannot read is named, and the focus goes to it from any tab.
void TstTGarMain::refusedSaveNamesItsField_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("typed");
    QTest::newRow("garage number without digits") << "№ гаража"
                                                  << "Б";
    QTest::newRow("length a lone separator") << "Длина"
                                             << ",";
    QTest::newRow("value a lone separator") << "Стоимость гаража"
                                            << ",";
}

// The bad text is typed on the first tab, then tab 1 is made current before save is clicked, so
// the test sees the window return to tab 0 and focus the refused input. The card is shown so that
// focusWidget can report the focused input.
void TstTGarMain::refusedSaveNamesItsField() {
    QFETCH(QString, caption);
    QFETCH(QString, typed);
    CardFixture f;
    f.dm().unitOfWork([](UnitOfWork& uow) { garage(uow, 1, "1", 1); });
    TGarMain card(f.session);
    QVERIFY(card.openExisting(1));
    card.show();
    QLineEdit* refused = input(&card, caption);
    refused->setText(typed);
    card.tabs()->setCurrentIndex(1);
    card.findChild<QPushButton*>("btnSave")->click();
    QCOMPARE(f.prompter.lastText(), QString(kBadInputMessage) + ": " + caption);
    QCOMPARE(card.tabs()->currentIndex(), 0);
    QCOMPARE(card.focusWidget(), refused);
    QCOMPARE(refused->text(), typed);
    // count reads NUMGAR itself here, and it stays 1 because the refused save wrote nothing.
    QCOMPARE(f.count("select NUMGAR from GAR where KOD=1"), 1);
}

// Owner 1 is already responsible, so ticking chkOtv for a new owner is refused. The dialog stays
// open with the typed name and no row is added. Unticking and accepting again saves the owner with
// OTV 0.
void TstTGarMain::responsibleOwnerKeepsDialogOpen() {
    CardFixture f;
    f.dm().unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "1", 1);
        owner(uow, 1, 1, "ИВАНОВ И.И.", 1);
    });
    f.session.kodGar = 1;
    const Result<OwnerDialog> opened = newOwner(f.session, GarageState::Saved);
    QVERIFY(opened);
    TVlad dialog(f.session, *opened);
    input(&dialog, "ФИО")->setText("ПЕТРОВ П.П.");
    auto* otv = dialog.findChild<QCheckBox*>("chkOtv");
    auto* accept = dialog.findChild<QPushButton*>("btnOk");
    otv->setChecked(true);
    accept->click();
    QCOMPARE(f.prompter.lastText(), QString(kOtherResponsibleMessage));
    // A result that is still Rejected shows that the dialog was not closed by the refused accept.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(input(&dialog, "ФИО")->text(), QString("ПЕТРОВ П.П."));
    QCOMPARE(f.count("select count(*) from VLAD"), 1);

    otv->setChecked(false);
    accept->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(f.count("select count(*) from VLAD where FIO=:F and OTV=0", {{"F", "ПЕТРОВ П.П."}}),
             1);
}

void TstTGarMain::ownerViewOnly() {
    // CardFixture(0) sets ZG to 0. The dialog still fills in the owner but hides btnOk.
    CardFixture f(0);
    f.dm().unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "1", 1);
        owner(uow, 1, 1, "ИВАНОВ И.И.", 1);
    });
    const Result<OwnerDialog> opened = openOwner(f.session, 1);
    QVERIFY(opened);
    TVlad dialog(f.session, *opened);
    QCOMPARE(input(&dialog, "ФИО")->text(), QString("ИВАНОВ И.И."));
    QVERIFY(dialog.findChild<QPushButton*>("btnOk")->isHidden());
}

// The former owner's dates end where the current owner's begin. One pass ends the day before the
// fixture clock's today and the other has no end.
void TstTGarMain::formerOwnerAndExpiredPass() {
    CardFixture f;
    const QDate today = f.clock.today();
    f.dm().unitOfWork([&](UnitOfWork& uow) {
        garage(uow, 1, "1", 1);
        owner(uow, 1, 1, "СТАРЫЙ", 0, {}, QDate(2010, 1, 1), QDate(2020, 1, 1));
        owner(uow, 2, 1, "НОВЫЙ", 1, {}, QDate(2020, 1, 1));
        ownerPass(uow, 1, 1, 2, 11, QDateTime(QDate(2020, 1, 1), {}),
                  QDateTime(today.addDays(-1), {}));
        ownerPass(uow, 2, 1, 2, 12, QDateTime(QDate(2021, 1, 1), {}));
    });
    TGarMain card(f.session);
    QVERIFY(card.openExisting(1));
    RowSetModel* owners = card.owners()->model();
    QCOMPARE(owners->rowCount(), 2);
    // Newest acquisition first: the current owner, then the former one.
    QCOMPARE(owners->index(0, 0).data(RowSetModel::GreyRole).toBool(), false);
    QCOMPARE(owners->index(1, 0).data(RowSetModel::GreyRole).toBool(), true);

    RowSetModel* passes = card.passes()->model();
    QCOMPARE(passes->rowCount(), 2);
    QList<int> tones;
    for (int row = 0; row < passes->rowCount(); ++row)
        tones << passes->index(row, 0).data(RowSetModel::ToneRole).toInt();
    // The order of the pass rows is not asserted, so the tones are sorted; one pass has tone -1
    // and the other 0.
    std::sort(tones.begin(), tones.end());
    QCOMPARE(tones, (QList<int>{-1, 0}));

    // The former owner focused: his (no) passes follow.
    card.owners()->grid()->setCurrentIndex(owners->index(1, 0));
    // Changing the owner grid's current row refills the pass list right away, and the former owner
    // has no passes, so 0 rows.
    QCOMPARE(passes->rowCount(), 0);
}

QTEST_MAIN(TstTGarMain)
#include "tst_tgarmain.moc"
