/*
 * Drives the meter dialogs TPokazan, TOplatPok and TPokazList, the register's bulk menu and the
 * card's meter pages under Qt Test. The TestSession prompter replays queued answers and records
 * the texts it shows. Each test builds a Windows fixture with three garages, their readings and
 * one payment. It then clicks buttons or types keys, and checks both the boxes and the rows
 * written to NACHISL_RES and PLATEZ. shoot and shootScreen save pictures only when KORVEL_SHOTS
 * names a folder, so normal runs skip them.
 */
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include "app/login.h"
#include "app/style.h"
#include "app/tmain.h"
#include "card/card_access.h"
#include "card/tgarmain.h"
#include "core/rights.h"
#include "meters/install_meters.h"
#include "meters/meter_page.h"
#include "meters/reading_list_dialog.h"
#include "meters/toplatpok.h"
#include "meters/tpokazan.h"
#include "register/tregistertab.h"
#include "tests/support/captioned_input.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"
#include "ui/amount_edit.h"
#include "ui/card_page.h"
#include "ui/date_box.h"
#include "ui/tone_grid.h"

using namespace fixture;

// The reading and payment dialogs and the meter pages of the card offscreen: what the
// windows themselves decide (boxes following each other, the bulk run's retry, the pages'
// rights and figures).
class TstMeterWindows : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void readingBoxesFollow();
    void storedReadingShownAsStored();
    void lowerReadingAsksFirst();
    void bulkRetryChargesNoGarageTwice();
    void paymentBoxesFollowPrice();
    void cashQuestionCancelKeepsDialog();
    void storedPaymentSavedUnchanged();
    void registerMenuOpensBulkReadings();
    void readingListByKeyboard();
    void cardPages();
    void viewRightRefusedOnEveryButton();
};

namespace {

const QDate kJan(2024, 1, 10);

// Garages 1 to 3 with heating readings at 100 (garage 1) and 250 (garage 3); garage 1 has
// electricity readings 1080 and 1130 (80 and 50 units) and a payment for 100 units at 5.2.
struct Windows : TestSession {
    // zk sets ZK; tests that pass 1 expect hidden OK buttons and kNoRightsMessage instead of
    // changes.
    explicit Windows(int zk = 2) {
        prv().ZG = 1;
        prv().ZK = zk;
        dm().unitOfWork([](UnitOfWork& uow) {
            // reopenSett and reopenPrices run after the unit of work, once the changed SETT and
            // SPRCEN rows are written.
            uow.exec("update SETT set CHV_ACT=1, E_ACT=1, HV_ACT=1, GV_ACT=0, O_ACT=1");
            // A price of 5.2 per unit: the payment dialog turns 30 units into 156,00 and a sum of
            // 1100 into 211,54 units.
            uow.exec("update SPRCEN set EE=5.2 where KOD=1");
            for (int kod = 1; kod <= 3; ++kod)
                garage(uow, kod, QString::number(kod), kod);
            owner(uow, 1, 1, "ИВАНОВ И.И.", 1);
            // Heating stands at 100 for garage 1 and 250 for garage 3, with none for garage 2; a
            // bulk charge of 30 gives 130, 30 and 280.
            meterReading(uow, 1, 1, 5, kJan, 100, 40, 60);
            meterReading(uow, 2, 3, 5, kJan, 250, 200, 50);
            // Garage 1's electricity goes from 1000 to 1080 (80 units), then from 1080 to 1130 (50
            // units).
            meterReading(uow, 3, 1, 2, kJan, 1080, 1000, 80);
            // The latest electricity reading, dated in February; the reading list shows this date
            // for garage 1.
            meterReading(uow, 4, 1, 2, QDate(2024, 2, 10), 1130, 1080, 50);
            // 100 units paid against 130 charged leaves a debt of 30, which the payment dialog
            // proposes and the card shows.
            resourcePayment(uow, 10, 1, 2, 100, 520);
            // NUMPP is given here so that storedPaymentSavedUnchanged can check that it survives a
            // save.
            amend(uow, "PLATEZ", 10, {{"NUMKV", "А-17"}, {"NUMPP", 12}});
        });
        dm().reopenSett();
        dm().reopenPrices();
        session.kodGar = 1;
    }
    int count(const QString& sql) { return dm().scalar(sql).toInt(); }
};

// Found by object name, so it finds the button wherever the layout puts it.
QPushButton* okButton(QWidget* window) {
    return window->findChild<QPushButton*>("btnOk");
}

// Saves a picture of a window under $KORVEL_SHOTS, framed with its caption (the offscreen
// platform draws no title bars).
void shoot(QWidget* w, const char* name) {
    // Without the variable, nothing is drawn or saved.
    const QString dir = qEnvironmentVariable("KORVEL_SHOTS");
    if (dir.isEmpty())
        return;
    // A temporary MDI area puts a subwindow frame with the window's title around the picture,
    // supplying the title bar the offscreen platform leaves out.
    QMdiArea frame;
    auto* picture = new QLabel;
    picture->setPixmap(w->grab());
    QMdiSubWindow* sub = frame.addSubWindow(picture);
    sub->setWindowTitle(w->windowTitle());
    // The extra 16 and 40 pixels leave room for the subwindow's border and caption around the
    // grabbed picture.
    frame.resize(w->size() + QSize(16, 40));
    frame.show();
    // Placed at the corner and stretched over the viewport, so the frame fills the whole saved
    // image.
    sub->move(0, 0);
    sub->resize(frame.viewport()->size());
    frame.grab().save(dir + QLatin1Char('/') + QLatin1String(name));
}

// The whole screen with w in its middle, under $KORVEL_SHOTS: on a real display (xcb) this
// shows whether the window fits a screen of that size.
void shootScreen(QWidget* w, const char* name) {
    const QString dir = qEnvironmentVariable("KORVEL_SHOTS");
    // Only a real display has a screen worth grabbing, so the offscreen platform skips this
    // picture.
    if (dir.isEmpty() || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    QScreen* screen = w->screen();
    // Centres the window by moving its own centre onto the screen's centre.
    w->move(screen->geometry().center() - w->rect().center());
    // Gives the window system time to move and paint the window before the grab.
    QTest::qWait(300);
    // Window id 0 grabs the whole screen rather than a single window.
    screen->grabWindow(0).save(dir + QLatin1Char('/') + QLatin1String(name));
}

}  // namespace

void TstMeterWindows::initTestCase() {
    // The expected texts use this locale's comma decimals and its narrow-space group separator.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    applyKorvelStyle(*qApp);
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << "/usr/share/icons");
    // Called once for the whole class, before any test builds a card.
    installMeterPages();
}

void TstMeterWindows::readingBoxesFollow() {
    Windows w;
    // newReading proposes the latest electricity reading, 1130, as the previous one.
    TPokazan dialog(w.session, 2, *newReading(w.session, 2));
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QString("Электричество"));
    QCOMPARE(input(&dialog, "Пред-е пок-е")->text(), QString("1130"));
    QTest::keyClicks(input(&dialog, "Новое пок-е"), "1210-x");  // the filter keeps digits
    QCOMPARE(input(&dialog, "Новое пок-е")->text(), QString("1210"));
    // 1210 - 1130 = 80, filled in as the digits are typed, before OK.
    QCOMPARE(input(&dialog, "Начислено")->text(), QString("80"));
    // A charged value typed over the computed one must be saved as typed, not recomputed from the
    // readings.
    input(&dialog, "Начислено")->setText("75");
    okButton(&dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // savedKod gives the key of the written row, which is looked up in resource 2's table.
    const QVariantMap row = w.dm().rowByKod(ds::NachRes(2), dialog.savedKod());
    QCOMPARE(row["NOVPOK"].toDouble(), 1210.0);
    QCOMPARE(row["PREDPOK"].toDouble(), 1130.0);
    QCOMPARE(row["NACH"].toDouble(), 75.0);
}

void TstMeterWindows::storedReadingShownAsStored() {
    // With ZK at 1 the dialog opens without the right to save, so OK is hidden.
    Windows w(1);
    // Reading 4 runs from 1080 to 1130, which is 50 units; storing 45 makes any recomputation
    // visible.
    w.dm().unitOfWork([](UnitOfWork& uow) { amend(uow, "NACHISL_RES", 4, {{"NACH", 45}}); });
    TPokazan dialog(w.session, 2, *openReading(w.session, 2, 4));
    dialog.show();
    // Loading the readings must not recompute the units charged.
    QCOMPARE(input(&dialog, "Начислено")->text(), QString("45"));
    QCOMPARE(input<DateBox>(&dialog, "Дата")->date(), QDate(2024, 2, 10));
    QVERIFY(okButton(&dialog)->isHidden());
}

void TstMeterWindows::lowerReadingAsksFirst() {
    // A dropped digit: 113 after 1130.
    Windows w;
    TPokazan dialog(w.session, 2, *newReading(w.session, 2));
    dialog.show();
    QTest::keyClicks(input(&dialog, "Новое пок-е"), "113");
    // 113 - 1130 = -1017 is shown before any question is asked.
    QCOMPARE(input(&dialog, "Начислено")->text(), QString("-1017"));
    // No keeps the dialog open and writes nothing, so the count stays at the fixture's 4.
    w.prompter.answers << false;
    okButton(&dialog)->click();
    QCOMPARE(w.prompter.texts(), QStringList{kLowerReadingQuestion});
    QVERIFY(dialog.isVisible());
    QCOMPARE(w.count("select count(*) from NACHISL_RES"), 4);

    w.prompter.answers << true;  // the meter was replaced
    okButton(&dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(w.dm().rowByKod(ds::NachRes(2), dialog.savedKod())["NACH"].toDouble(), -1017.0);
}

void TstMeterWindows::bulkRetryChargesNoGarageTwice() {
    Windows w;
    // The register supplies the selection and the focused row that the bulk dialog reads.
    TRegisterTab tab(w.session);
    tab.resize(1200, 400);
    tab.show();
    QVERIFY(tab.reload());
    QVERIFY(tab.waitUntilLoaded());
    // All three garages are selected; the focus on garage 3 is where the run must return
    // afterwards.
    tab.selectAll();
    tab.focusGarage(3);
    w.dm().unitOfWork([](UnitOfWork& uow) {
        // A check constraint makes the insert for garage 2 fail after garage 1's reading is
        // already written.
        uow.exec("alter table NACHISL_RES add constraint NO_GARAGE_2 check (KOD_GAR <> 2)");
    });

    // Built from the tab instead of a ReadingDialog: the bulk form for resource 5 over the
    // register's selection.
    TPokazan dialog(w.session, 5, tab);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QString("Отопление (Выбранных гаражей: 3)"));
    // In bulk only the units and the note are typed; each garage's readings come from its own
    // previous one.
    QVERIFY(!input(&dialog, "Новое пок-е")->isEnabled());
    QVERIFY(!input(&dialog, "Пред-е пок-е")->isEnabled());
    QTest::keyClicks(input(&dialog, "Начислено"), "30");
    input(&dialog, "Примечание")->setText("зима");
    shoot(&dialog, "meters-bulk-reading.png");
    // One Yes, for the charge confirmation.
    w.prompter.answers << true;
    okButton(&dialog)->click();
    QCOMPARE(w.prompter.shown().first().text,
             QString("Начислить 3 гаражам «Отопление» по 01.03.2024?"));
    // The run stops at garage 2 with kSaveFailedMessage and leaves the dialog open for a retry.
    QVERIFY(w.prompter.lastText().startsWith(kSaveFailedMessage));
    QVERIFY(dialog.isVisible());
    // Garage 1 is done and drops out of the count, so 2 remain.
    QCOMPARE(dialog.windowTitle(), QString("Отопление (Выбранных гаражей: 2)"));
    QVERIFY(tab.waitUntilLoaded());
    QCOMPARE(tab.focusedKod(), std::optional<int>(2));  // where it stopped

    w.dm().unitOfWork(
        [](UnitOfWork& uow) { uow.exec("alter table NACHISL_RES drop constraint NO_GARAGE_2"); });
    w.prompter.answers << true;
    // The retry confirms again and charges only garages 2 and 3.
    okButton(&dialog)->click();
    QCOMPARE(w.prompter.lastText(), QString("Начислено гаражам: 2."));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Each garage gets exactly one new heating row (keys above the fixture's 4), so garage 1 was
    // not charged again. Each new reading is the previous one plus 30: 100, none and 250 become
    // 130, 30 and 280.
    for (auto [garage, novpok] : {std::pair{1, 130.0}, {2, 30.0}, {3, 280.0}}) {
        const QString where = QStringLiteral(
                                  " from NACHISL_RES where TIPRES=5 and KOD>4 and "
                                  "KOD_GAR=%1")
                                  .arg(garage);
        QCOMPARE(w.count("select count(*)" + where), 1);
        QCOMPARE(w.dm().scalar("select NOVPOK" + where).toDouble(), novpok);
    }
    QVERIFY(tab.waitUntilLoaded());
    QCOMPARE(tab.focusedKod(), std::optional<int>(3));  // back where the register was
}

void TstMeterWindows::paymentBoxesFollowPrice() {
    Windows w;
    // With 100 units paid against 130 charged, the dialog proposes the 30 units still owed.
    w.dm().unitOfWork([](UnitOfWork& uow) { amend(uow, "PLATEZ", 10, {{"SUM_ED", 100}}); });
    TOplatPok dialog(w.session, 2, *newResourcePayment(w.session, 2));
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QString("Оплата электроэнергии"));
    auto* units = input<AmountEdit>(&dialog, "Кол-во ед.");
    auto* summa = input<AmountEdit>(&dialog, "Сумма");
    // 30 units at 5.2 make 156,00.
    QCOMPARE(units->text(), QString("30,00"));
    QCOMPARE(summa->text(), QString("156,00"));
    // Selecting the whole box makes the typed 1100 replace 156,00 instead of adding to it.
    summa->setFocus();
    summa->selectAll();
    QTest::keyClicks(summa, "1100");
    QCOMPARE(units->text(), QString("211,54"));
    // The stored value is the exact quotient; only the text is rounded to 211,54.
    QCOMPARE(*units->value(), 1100 / 5.2);

    // With no price the boxes keep what is typed.
    w.dm().unitOfWork([](UnitOfWork& uow) { uow.exec("update SPRCEN set EE=0"); });
    units->setFocus();
    units->selectAll();
    // Units becomes 7 while the sum stays at 1100, and both are saved as shown.
    QTest::keyClicks(units, "7");
    QCOMPARE(summa->value(), std::optional<double>(1100));
    // With a receipt number filled in, the kNoReceiptQuestion of cashQuestionCancelKeepsDialog is
    // not asked, and no answer is queued for it.
    input(&dialog, "№ квитанции")->setText("Б-2");
    okButton(&dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QVariantMap row = w.dm().rowByKod(ds::Platez(), dialog.savedKod());
    QCOMPARE(row["SUM_ED"].toDouble(), 7.0);
    QCOMPARE(row["SUMMA"].toDouble(), 1100.0);
}

void TstMeterWindows::cashQuestionCancelKeepsDialog() {
    Windows w;
    TOplatPok dialog(w.session, 2, *newResourcePayment(w.session, 2));
    dialog.show();
    // No to the missing-receipt question keeps the dialog open and adds no payment.
    w.prompter.answers << false;
    okButton(&dialog)->click();
    QCOMPARE(w.prompter.lastText(), QString(kNoReceiptQuestion));
    QVERIFY(dialog.isVisible());
    QCOMPARE(w.count("select count(*) from PLATEZ"), 1);
    // Seven characters are refused with kReceiptNumberTooLong; the dialog stays and PLATEZ keeps
    // its single row.
    input(&dialog, "№ квитанции")->setText("1234567");
    okButton(&dialog)->click();
    QCOMPARE(w.prompter.lastText(), QString(kReceiptNumberTooLong));
    QVERIFY(dialog.isVisible());
    QCOMPARE(w.count("select count(*) from PLATEZ"), 1);
}

void TstMeterWindows::storedPaymentSavedUnchanged() {
    Windows w;
    // 100 / 5.2 has more digits than the box shows (19,23), and saving must keep the full value.
    const double units = 100 / 5.2;
    w.dm().unitOfWork([&](UnitOfWork& uow) { amend(uow, "PLATEZ", 10, {{"SUM_ED", units}}); });
    TOplatPok dialog(w.session, 2, *openResourcePayment(w.session, 2, 10));
    dialog.show();
    auto* shown = input<AmountEdit>(&dialog, "Кол-во ед.");
    QCOMPARE(shown->text(), QString("19,23"));
    shown->setFocus();  // in and out of the box changes nothing
    input(&dialog, "Примечание")->setFocus();
    okButton(&dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QVariantMap row = w.dm().rowByKod(ds::Platez(), 10);
    QCOMPARE(row["SUM_ED"].toDouble(), units);
    // Sum and NUMPP come back exactly as stored, untouched by the dialog.
    QCOMPARE(row["SUMMA"].toDouble(), 520.0);
    QCOMPARE(row["NUMPP"].toInt(), 12);
}

void TstMeterWindows::registerMenuOpensBulkReadings() {
    Windows w;
    // The main window's subsystems install card pages bound to it: they go with it.
    const CardExtensions installed = cardExtensions();
    // The guard puts the saved extensions back even when a check fails and the test returns early.
    const auto restore = qScopeGuard([&] { cardExtensions() = installed; });
    TMain main(w.dm(), w.prompter, w.shell, w.clock, w.folder.path());
    auto* tab = main.findChild<TRegisterTab*>();
    QVERIFY(tab->reload());
    QVERIFY(tab->waitUntilLoaded());
    tab->selectAll();
    auto* menu = tab->findChild<QMenu*>("bulkChargeMenu");
    QStringList opened;
    for (QAction* item : menu->actions()) {
        if (item->text() == "Начисление членского взноса" ||
            item->text() == "Ввод показаний списком")
            continue;  // the dues' own dialog; the list has a test of its own
        QVERIFY2(item->isEnabled(), qPrintable(item->text()));
        // trigger opens a modal dialog and returns only when it closes. The zero timer, queued
        // first, runs inside the dialog's own loop, records its title and rejects it.
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<TPokazan*>(QApplication::activeModalWidget())) {
                opened << d->windowTitle();
                d->reject();
            }
        });
        item->trigger();
    }
    // Four resource dialogs, each captioned with the three selected garages.
    QCOMPARE(
        opened,
        (QStringList{"Электричество (Выбранных гаражей: 3)", "Холодная вода (Выбранных гаражей: 3)",
                     "Горячая вода (Выбранных гаражей: 3)", "Отопление (Выбранных гаражей: 3)"}));

    // The list of readings: from the same menu over the selection, and from "Сервис"; for one
    // who may enter readings.
    QVERIFY(main.featureBuilt("actReadingList"));
    // A login whose ZK is 2, after which the list item must open its dialog over the selected
    // garages.
    LoginResult cashier;
    cashier.good = true;
    cashier.prv.ZK = 2;
    main.applyLogin(cashier);
    // The selection is made again after the login, before the list is opened.
    tab->selectAll();
    // The list item is the menu's last action.
    QAction* list = menu->actions().last();
    QCOMPARE(list->text(), QString("Ввод показаний списком"));
    // Stays at -1 if no TPokazList comes up, which fails the comparison below.
    int rows = -1;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<TPokazList*>(QApplication::activeModalWidget())) {
            rows = d->grid()->rowCount();
            d->reject();
        }
    });
    list->trigger();
    QCOMPARE(rows, 3);
}

// The list of readings as the office types it: keys only, into whatever has the focus.
void TstMeterWindows::readingListByKeyboard() {
    Windows w;
    // The garages are given in the order 3, 1, 2 and the rows keep that order; no register is
    // passed.
    TPokazList dialog(w.session, {3, 1, 2}, nullptr);
    dialog.show();
    dialog.activateWindow();  // a display without a window manager activates nothing itself
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    ReadingListGrid* grid = dialog.grid();
    // Each key as the person presses it: what it set going is done before the next one.
    const auto key = [](auto k) {
        // Each key goes to whatever widget has the focus at that moment, as a person's key would.
        QTest::keyClick(QApplication::focusWidget(), k);
        QCoreApplication::processEvents();
    };
    const auto keys = [&](const QString& typed) {
        for (QChar c : typed)
            key(c.toLatin1());
    };
    const auto text = [&](int row, int column) { return grid->item(row, column)->text(); };
    const auto stored = [&] {
        // Keys above the fixture's 4 are the rows this dialog writes.
        return w.count("select count(*) from NACHISL_RES where TIPRES=2 and KOD>4");
    };

    // Garages in the order given, each with its latest electricity reading.
    QCOMPARE(dialog.resource(), 2);
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE((QStringList{text(0, 0), text(1, 0), text(2, 0)}), (QStringList{"3", "1", "2"}));
    QCOMPARE((QStringList{text(1, 1), text(1, 2), text(1, 3)}),
             (QStringList{"ИВАНОВ И.И.", "1130", "10.02.2024"}));
    // Garage 3 has no electricity reading: its previous reading is 0 and it has no date.
    QCOMPARE((QStringList{text(0, 2), text(0, 3)}), (QStringList{"0", ""}));

    okButton(&dialog)->click();  // nothing typed yet: nothing to save, nothing asked
    QCOMPARE(w.prompter.texts(), QStringList{kNoReadingsTyped});
    QVERIFY(dialog.isVisible());
    w.prompter.clear();

    keys("40");  // garage 3: the typing starts in the focused row's new reading
    key(Qt::Key_Return);
    QCOMPARE(grid->currentRow(), 1);
    // Charged 40 - 0 = 40 lands in column 5, and Return has moved on to the next row.
    QCOMPARE(text(0, 5), QString("40"));
    keys("1100");  // garage 1: below 1130, a dropped digit or a new meter
    key(Qt::Key_Return);
    // 1100 - 1130 = -30, and the row's first cell turns (255, 224, 192) to mark the lower reading.
    QCOMPARE(text(1, 5), QString("-30"));
    QCOMPARE(grid->item(1, 0)->background().color(), QColor(255, 224, 192));
    QCOMPARE(grid->currentRow(), 2);
    key(Qt::Key_Return);  // garage 2 left empty
    // Return on the last row leaves the current row where it is.
    QCOMPARE(grid->currentRow(), 2);
    shoot(&dialog, "meters-reading-list.png");
    shootScreen(&dialog, "meters-reading-list-1366x768.png");

    // "Принять" from the keyboard: the lower reading is asked about, No saves nothing.
    key(Qt::Key_Tab);
    // One Tab from the grid reaches the accept button.
    QCOMPARE(QApplication::focusWidget(), okButton(&dialog));
    w.prompter.answers << false;
    key(Qt::Key_Return);
    // Only the lower-reading question is asked; No stops before the charge confirmation.
    QCOMPARE(w.prompter.texts(),
             QStringList{"У 1 гаража новое показание меньше предыдущего. Сохранить его?"});
    QVERIFY(dialog.isVisible());
    QCOMPARE(stored(), 0);

    w.prompter.clear();
    // Yes to the lower reading and Yes to the charge; the summary then reports garage 2 skipped
    // for having no new reading.
    w.prompter.answers << true << true;
    okButton(&dialog)->setFocus();
    key(Qt::Key_Return);
    QCOMPARE(w.prompter.texts(),
             (QStringList{"У 1 гаража новое показание меньше предыдущего. Сохранить его?",
                          "Начислить 2 гаражам «Электричество» по 01.03.2024?",
                          "Начислено гаражам: 2.\nПропущено: 1 (нет нового показания: 1)."}));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(stored(), 2);
    const RowSet rows = w.dm().select(
        "select KOD_GAR, NOVPOK, PREDPOK, NACH, DAT from NACHISL_RES where TIPRES=2 and KOD>4 "
        "order by KOD");
    // Ordered by key, garage 3's row comes first: rows are written in the list's order.
    QCOMPARE(rows.value(0, "KOD_GAR").toInt(), 3);
    QCOMPARE(rows.value(0, "NOVPOK").toDouble(), 40.0);
    QCOMPARE(rows.value(0, "PREDPOK").toDouble(), 0.0);
    QCOMPARE(rows.value(0, "NACH").toDouble(), 40.0);
    QCOMPARE(rows.value(1, "KOD_GAR").toInt(), 1);
    QCOMPARE(rows.value(1, "NOVPOK").toDouble(), 1100.0);
    QCOMPARE(rows.value(1, "PREDPOK").toDouble(), 1130.0);
    QCOMPARE(rows.value(1, "NACH").toDouble(), -30.0);
    // The stored date is the charge date named in the confirmation, at midnight.
    QCOMPARE(rows.value(1, "DAT").toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
}

void TstMeterWindows::cardPages() {
    Windows w;
    TGarMain card(w.session);
    QVERIFY(card.openExisting(1));
    card.resize(1100, 700);
    card.show();
    QVERIFY(!card.tabs()->isTabVisible(resourceTab(4)));  // hot water switched off
    card.tabs()->setCurrentIndex(resourceTab(2));
    auto* page = card.findChild<MeterPage*>("meterPage2");
    QVERIFY(page && page->isVisible());
    QCOMPARE(page->readings()->model()->rowCount(), 2);
    // Column 3 of the payments holds the sum, 520,00 for the fixture's payment.
    QCOMPARE(page->payments()->model()->index(0, 3).data().toString(), QString("520,00"));
    // 130 charged - 100 paid = 30 units owed.
    QCOMPARE(input(page, "Долг (ед)")->text(), QString("30"));
    QCOMPARE(input(page, "Переплата (ед)")->text(), QString("0"));
    QCOMPARE(input(page, "Последнее показание (ед)")->text(), QString("1130"));
    // The card's own debt panel shows the same 30.
    QCOMPARE(input(&card, "Эл-во")->text(), QString("30"));
    // The receipt button starts disabled on this page; the test checks only this state.
    QVERIFY(!page->findChild<QPushButton*>("btnReceipt")->isEnabled());
    shoot(&card, "meters-electricity-tab.png");

    // Deleting a reading changes the figures and the card's debt panel at once.
    w.prompter.answers << true;
    // Row 0 is the newest reading, 1130, so deleting it leaves 1080 as the last.
    page->readings()->focusRow(0);
    page->deleteReading();
    QCOMPARE(input(page, "Долг (ед)")->text(), QString("0"));
    // 80 charged against 100 paid: 20 overpaid.
    QCOMPARE(input(page, "Переплата (ед)")->text(), QString("20"));
    QCOMPARE(input(page, "Последнее показание (ед)")->text(), QString("1080"));
    QCOMPARE(input(&card, "Эл-во")->text(), QString("0"));
    // Payments stay when a reading is deleted.
    QCOMPARE(page->payments()->model()->rowCount(), 1);
}

void TstMeterWindows::viewRightRefusedOnEveryButton() {
    // ZK at 1 for every button below.
    Windows w(1);
    TGarMain card(w.session);
    QVERIFY(card.openExisting(1));
    card.show();
    card.tabs()->setCurrentIndex(resourceTab(2));
    auto* page = card.findChild<MeterPage*>("meterPage2");
    for (const char* name :
         {"btnAddReading", "btnDeleteReading", "btnAddPayment", "btnDeletePayment"}) {
        w.prompter.clear();
        // Each click is refused, and kNoRightsMessage is the only text shown.
        page->findChild<QToolButton*>(name)->click();
        QCOMPARE(w.prompter.texts(), QStringList{kNoRightsMessage});
    }
    // The fixture's four readings and one payment remain.
    QCOMPARE(w.count("select count(*) from NACHISL_RES"), 4);
    QCOMPARE(w.count("select count(*) from PLATEZ"), 1);
}

// QTEST_MAIN builds a QApplication, which these widgets need, unlike the GUI-less tests.
QTEST_MAIN(TstMeterWindows)
#include "tst_meter_windows.moc"
