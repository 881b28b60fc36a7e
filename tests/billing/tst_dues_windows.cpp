/*
 * Drives the dues windows offscreen, finding their widgets by object name. These are TNach for
 * single and bulk charges, DuesPage inside the garage card, TOplatCHV for a payment, TfmDelNachisl
 * for deletion, and TMain's wiring of them. Each test stores rows through the fixtures, opens a
 * window on the session, and clicks or types into it. It then checks the prompter's texts, the
 * widgets and the stored rows. Questions are answered from the prompter's queue, so the queued
 * answers must follow the order in which the window asks.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include "app/style.h"
#include "app/tmain.h"
#include "billing/charge_again.h"
#include "billing/charge_commands.h"
#include "billing/charge_deletion.h"
#include "billing/dues_page.h"
#include "billing/payment_commands.h"
#include "billing/tfmdelnachisl.h"
#include "billing/tnach.h"
#include "billing/toplatchv.h"
#include "card/card_access.h"
#include "card/tgarmain.h"
#include "data/row_set_model.h"
#include "register/tregistertab.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"
#include "ui/register_face.h"
#include "ui/tone_grid.h"

using namespace fixture;

// The dues windows offscreen: what the windows themselves decide (a bulk retry, row tones
// and the list's place, the overpayment link and the cash question, a bad year).
class TstDuesWindows : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void installWiresDuesWindows();
    void methodChoiceFillsAmount_data();
    void methodChoiceFillsAmount();
    void bulkRetryChargesNoGarageTwice();
    void bulkAsksBeforeChargingAgain_data();
    void bulkAsksBeforeChargingAgain();
    void duesTabRows_data();
    void duesTabRows();
    void paymentKeepsChargeRow();
    void viewerRefused_data();
    void viewerRefused();
    void cardDebtFollowsDuesTab();
    void overpaymentLink_data();
    void overpaymentLink();
    void cashQuestionCancelStoresNothing();
    void paymentDateKeptWhileTabbing();
    void deletionSurvivesBadYear();
};

namespace {

// ZG and ZK start at 1 and 2, and the session is on garage 1; viewerRefused lowers ZK to 1
// afterwards.
struct Dues : TestSession {
    Dues() {
        prv().ZG = 1;
        prv().ZK = 2;
        session.kodGar = 1;
    }
    int count(const char* sql) { return dm().scalar(QString::fromUtf8(sql)).toInt(); }
};

template <class T = QLineEdit>
T* child(QWidget* window, const char* name) {
    // qFatal stops the whole run and names the missing widget, instead of letting the test fail
    // later on a null pointer.
    T* w = window->findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

// With KORVEL_SHOTS set to a folder, the window as it looks goes there as dues-<name>.png.
void shot(QWidget& window, const char* name) {
    const QString folder = qEnvironmentVariable("KORVEL_SHOTS");
    if (folder.isEmpty())
        return;
    // The window is shown and events are processed first, so it is laid out before it is grabbed.
    window.show();
    QCoreApplication::processEvents();
    window.grab().save(folder + QStringLiteral("/dues-%1.png").arg(QLatin1String(name)));
}

// Garage 1: charge 10 of 1000 paid 400 (debt), 11 of 1000 paid 1200 (overpaid), 12 of 1000
// paid exactly in two payments; the newest, 12, comes first.
void threeCharges(Dues& t) {
    t.dm().unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "15", 15);
        charge(uow, 10, 1, 1000);
        charge(uow, 11, 1, 1000);
        charge(uow, 12, 1, 1000);
        // Charges 10, 11 and 12 fall due on 15 January, February and March 2024, so charge 12 is
        // the newest and is listed first.
        for (int kod : {10, 11, 12})
            amend(uow, "NACHISL", kod,
                  {{"NAZN", QStringLiteral("Членский взнос 2024")},
                   {"SROK", QDateTime(QDate(2024, 1 + kod - 10, 15), QTime(0, 0))}});
        // Paid 400 + 1200 + 300 + 700 = 2600 against 3000 charged, a debt of 400.
        duesPayment(uow, 100, 1, 10, 400);
        duesPayment(uow, 101, 1, 11, 1200);
        duesPayment(uow, 102, 1, 12, 300);
        duesPayment(uow, 103, 1, 12, 700);
    });
}

}  // namespace

void TstDuesWindows::initTestCase() {
    // The expected figures are written with the Russian decimal comma and thousands separator.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    applyKorvelStyle(*qApp);
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << "/usr/share/icons");
}

void TstDuesWindows::installWiresDuesWindows() {
    Dues t;
    TMain main(t.dm(), t.prompter, t.shell, t.clock, t.folder.path() + QLatin1Char('/'));
    // Building TMain must install the charge-deletion action, the dues page among the card's
    // extensions, and an enabled entry in the register's bulk charge menu.
    QVERIFY(main.featureBuilt("actDeleteCharges"));
    QVERIFY(cardExtensions().pages.count(TabDues));
    QAction* dues = main.registerTab()->findChild<QMenu*>("bulkChargeMenu")->actions().value(0);
    QCOMPARE(dues->text(), QString("Начисление членского взноса"));
    QVERIFY(dues->isEnabled());
}

void TstDuesWindows::methodChoiceFillsAmount_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("memoStart");
    QTest::newRow("fixed sum empties the box") << "rbFixed"
                                               << "Сумма"
                                               << ""
                                               << "Начисление одинаковой суммы";
    QTest::newRow("per square metre: VZNOSM") << "rbPerMetre"
                                              << "Ст-ть кв.м."
                                              << "12,5"
                                              << "Членский взнос = размер взноса за м2";
    QTest::newRow("per standard area: VZNOSP") << "rbPerStandard"
                                               << "Ст-ть станд.пл."
                                               << "1200"
                                               << "Величина взноса зависит";
}

void TstDuesWindows::methodChoiceFillsAmount() {
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, amount);
    QFETCH(QString, memoStart);
    Dues t;
    const Result<ChargeDialog> opened = newCharge(t.session);
    QVERIFY(opened);
    // The dialog is built from the defaults read when it was opened.
    TNach dialog(t.session, *opened);
    // The defaults change after the dialog opened: the box shows them as they are now.
    t.dm().unitOfWork(
        [](UnitOfWork& uow) { uow.exec("update SETT set VZNOSM=12.5, VZNOSP=1200"); });
    QLineEdit* box = child(&dialog, "edAmount");
    // The typed text must be replaced on every choice, including the fixed sum, which empties the
    // box.
    box->setText("77");
    child<QRadioButton>(&dialog, button.toLatin1().constData())->click();
    // Per square metre shows the updated VZNOSM as 12,5 in the locale's format, and standard area
    // shows VZNOSP as 1200.
    QCOMPARE(box->text(), amount);
    QCOMPARE(box->accessibleName(), caption);
    // The caption appears twice: as the box's accessible name and as the title of its group box.
    QCOMPARE(qobject_cast<QGroupBox*>(box->parentWidget())->title(), caption);
    QVERIFY(child<QPlainTextEdit>(&dialog, "memoMethod")->toPlainText().startsWith(memoStart));
}

void TstDuesWindows::bulkRetryChargesNoGarageTwice() {
    Dues t;
    t.dm().unitOfWork([](UnitOfWork& uow) {
        for (int kod : {1, 2, 3})
            garage(uow, kod, QString::number(kod), kod);
        // The constraint makes the save for garage 2 fail partway through the run.
        uow.exec("alter table NACHISL add constraint NO_GARAGE_2 check (KOD_GAR <> 2)");
    });
    TRegisterTab tab(t.session);
    QVERIFY(tab.reload());
    QVERIFY(tab.waitUntilLoaded());
    tab.selectAll();
    // selectAll followed by bulkSelection gives garages 1, 2 and 3 in register order.
    const BulkSelection selection = bulkSelection(tab);
    QCOMPARE(selection.garages, (QList<int>{1, 2, 3}));
    const Result<ChargeDialog> opened = newCharge(t.session);
    QVERIFY(opened);
    TNach dialog(t.session, *opened, selection, &tab);
    QCOMPARE(dialog.windowTitle(), QString("Членский взнос (Выбранных гаражей: 3)"));
    child(&dialog, "edAmount")->setText("100");
    child<QComboBox>(&dialog, "cbNazn")->setEditText("Взнос 2025");
    shot(dialog, "tnach-bulk");

    // The proposed due date is the test clock's today, and the confirmation quotes it in
    // dd.MM.yyyy form.
    const QString due = t.clock.today().toString("dd.MM.yyyy");
    // A single Yes for the "Начислить 3 гаражам" confirmation.
    t.prompter.answers << true;
    child<QPushButton>(&dialog, "btnOk")->click();
    QCOMPARE(t.prompter.shown().first().text, "Начислить 3 гаражам «Взнос 2025» по " + due + "?");
    QVERIFY(t.prompter.shown().first().defaultNo);
    // The failure reaches the prompter as a message starting with kSaveFailedMessage.
    QVERIFY(t.prompter.lastText().startsWith(QString::fromUtf8(kSaveFailedMessage)));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));  // still open
    // Garage 1 is charged before garage 2 fails. The dialog stays open with garages 2 and 3
    // pending and its title counting 2.
    QCOMPARE(dialog.pendingGarages(), (QList<int>{2, 3}));
    QCOMPARE(dialog.windowTitle(), QString("Членский взнос (Выбранных гаражей: 2)"));
    QVERIFY(tab.waitUntilLoaded());
    QCOMPARE(tab.focusedKod(), std::optional<int>(2));  // where the run stopped

    t.dm().unitOfWork(
        [](UnitOfWork& uow) { uow.exec("alter table NACHISL drop constraint NO_GARAGE_2"); });
    t.prompter.clear();
    t.prompter.answers << true;
    child<QPushButton>(&dialog, "btnOk")->click();
    QCOMPARE(t.prompter.texts(), (QStringList{"Начислить 2 гаражам «Взнос 2025» по " + due + "?",
                                              "Начислено гаражам: 2."}));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Each garage ends with exactly one charge, and the purpose is registered once.
    for (int kod : {1, 2, 3})
        QCOMPARE(
            t.dm().scalar("select count(*) from NACHISL where KOD_GAR=:K", {{"K", kod}}).toInt(),
            1);
    QCOMPARE(t.count("select count(*) from SPR_NV where NAZV='Взнос 2025'"), 1);
}

void TstDuesWindows::bulkAsksBeforeChargingAgain_data() {
    QTest::addColumn<QList<int>>("holding");  // garages charged "Взнос 2025" due today already
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QList<int>>("charges");  // then, of garages 1 to 3
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("told");  // the summary, or why nothing was charged
    // Garages 1 and 3 already hold the charge. No charges only garage 2 and reports the 2 skipped,
    // while Yes charges all three, giving garages 1 and 3 a second charge.
    QTest::newRow("No: the charged are skipped")
        << QList<int>{1, 3} << false << QList<int>{1, 1, 1} << true
        << "Начислено гаражам: 1.\nПропущено: 2 (уже начислено: 2).";
    QTest::newRow("Yes: charged again")
        << QList<int>{1, 3} << true << QList<int>{2, 1, 2} << true << "Начислено гаражам: 3.";
    // When every garage is skipped, the dialog is not accepted and the prompter's last text is
    // nothingChargedMessage.
    QTest::newRow("No for every garage")
        << QList<int>{1, 2, 3} << false << QList<int>{1, 1, 1} << false
        << nothingChargedMessage("Взнос 2025", QDate(2024, 3, 1));
}

void TstDuesWindows::bulkAsksBeforeChargingAgain() {
    QFETCH(QList<int>, holding);
    QFETCH(bool, answer);
    QFETCH(QList<int>, charges);
    QFETCH(bool, closed);
    QFETCH(QString, told);
    Dues t;
    t.dm().unitOfWork([&](UnitOfWork& uow) {
        for (int kod : {1, 2, 3})
            garage(uow, kod, QString::number(kod), kod);
        for (int kod : holding) {
            // The existing charges take code 10 plus the garage code and fall due at midnight
            // today, matching the due date the bulk run proposes.
            charge(uow, 10 + kod, kod, 100);
            amend(uow, "NACHISL", 10 + kod,
                  {{"NAZN", QStringLiteral("Взнос 2025")},
                   {"SROK", QDateTime(t.clock.today(), QTime(0, 0))}});
        }
    });
    TRegisterTab tab(t.session);
    QVERIFY(tab.reload());
    QVERIFY(tab.waitUntilLoaded());
    tab.selectAll();
    const Result<ChargeDialog> opened = newCharge(t.session);
    QVERIFY(opened);
    TNach dialog(t.session, *opened, bulkSelection(tab), &tab);
    child(&dialog, "edAmount")->setText("100");
    child<QComboBox>(&dialog, "cbNazn")->setEditText("Взнос 2025");
    t.prompter.answers << answer << true;  // then "Начислить N гаражам ...": Yes
    child<QPushButton>(&dialog, "btnOk")->click();

    const QString day = t.clock.today().toString("dd.MM.yyyy");
    // The first question shown counts only the garages that hold the charge and quotes today's
    // date.
    QCOMPARE(t.prompter.shown().first().text,
             QString("У %1 гаражей уже есть начисление «Взнос 2025» со сроком %2 . Начислить им "
                     "повторно?")
                 .arg(holding.size())
                 .arg(day));
    QCOMPARE(t.prompter.unansweredQuestions(), 0);
    QCOMPARE(dialog.result() == QDialog::Accepted, closed);
    QCOMPARE(t.prompter.lastText(), told);
    // charges lists the expected NACHISL count for garages 1, 2 and 3 in turn.
    for (int kod : {1, 2, 3})
        QCOMPARE(
            t.dm().scalar("select count(*) from NACHISL where KOD_GAR=:K", {{"K", kod}}).toInt(),
            charges[kod - 1]);
}

void TstDuesWindows::duesTabRows_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<int>("tone");
    // The Russian locale groups thousands with U+202F, so 1000 paid reads "1 000,00" with that
    // narrow space.
    QTest::newRow("paid exactly: plain") << 0 << "1\u202F000,00"
                                         << "0,00" << 0;
    QTest::newRow("overpaid: green") << 1 << "1\u202F200,00"
                                     << "+200,00" << 1;
    QTest::newRow("debt: red") << 2 << "400,00"
                               << "600,00" << -1;
}

void TstDuesWindows::duesTabRows() {
    QFETCH(int, row);
    QFETCH(QString, paid);
    QFETCH(QString, difference);
    QFETCH(int, tone);
    Dues t;
    threeCharges(t);
    DuesPage page(t.session);
    page.resize(1000, 400);
    page.showGarage(1);
    const QAbstractItemModel* m = page.charges()->model();
    QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QString("Уплачено"));
    QCOMPARE(m->headerData(4, Qt::Horizontal).toString(), QString("Разность"));
    QCOMPARE(m->index(row, 3).data().toString(), paid);
    QCOMPARE(m->index(row, 4).data().toString(), difference);
    // The tone is set on every column of the row, not only on the difference cell.
    for (int column = 0; column < m->columnCount(); ++column)
        QCOMPARE(m->index(row, column).data(RowSetModel::ToneRole).toInt(), tone);
    // 2600 paid against 3000 charged.
    QCOMPARE(child(&page, "edDolg")->text(), QString("400,00"));
    QCOMPARE(child(&page, "edPereplata")->text(), QString("0,00"));
    QCOMPARE(page.perChv(), -400.0);
    // The receipt waits, disabled, until the documents wire it.
    QVERIFY(!child<QPushButton>(&page, "btnReceipt")->isEnabled());
}

void TstDuesWindows::paymentKeepsChargeRow() {
    // Deleting a payment of the third charge: the list stays on that charge, which now
    // shows the debt, and the card hears of it.
    Dues t;
    threeCharges(t);
    DuesPage page(t.session);
    page.showGarage(1);
    // The spy counts the page's debtChanged emissions.
    QSignalSpy debt(&page, &CardPage::debtChanged);
    // Row 2 is charge 10, the oldest, with its single payment of 400.
    QVERIFY(page.charges()->focusRow(2));
    QCOMPARE(page.payments()->model()->rowCount(), 1);
    t.prompter.answers.enqueue(true);
    page.deletePayment();
    // After the reload, row 2 stays focused and its paid column drops to 0,00. The debt rises to
    // 3000 − 2200 = 800, and debtChanged is emitted exactly once.
    QCOMPARE(page.charges()->focusedRow(), 2);
    QCOMPARE(page.charges()->model()->index(2, 3).data().toString(), QString("0,00"));
    QCOMPARE(page.payments()->model()->rowCount(), 0);
    QCOMPARE(child(&page, "edDolg")->text(), QString("800,00"));
    QCOMPARE(debt.count(), 1);
}

void TstDuesWindows::viewerRefused_data() {
    QTest::addColumn<QString>("button");
    // Each row names one tool button of the dues page.
    for (const char* b : {"btnAddCharge", "btnDeleteCharge", "btnAddPayment", "btnDeletePayment"})
        QTest::newRow(b) << b;
}

void TstDuesWindows::viewerRefused() {
    QFETCH(QString, button);
    Dues t;
    threeCharges(t);
    t.prv().ZK = 1;
    DuesPage page(t.session);
    page.showGarage(1);
    // A dialog opened by mistake is closed again, so the test fails instead of waiting.
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    // A Yes is queued in case a question comes first; the only text expected is kNoRightsMessage.
    t.prompter.answers.enqueue(true);
    child<QToolButton>(&page, button.toLatin1().constData())->click();
    QCOMPARE(t.prompter.texts(), QStringList{kNoRightsMessage});
    // Nothing is added or removed: 3 charges and 4 payments remain.
    QCOMPARE(t.count("select count(*) from NACHISL"), 3);
    QCOMPARE(t.count("select count(*) from PLATEZ"), 4);
}

void TstDuesWindows::cardDebtFollowsDuesTab() {
    Dues t;
    threeCharges(t);
    // SETT is updated and dm().reopenSett() is called before TMain and the card are built, so both
    // are built after the change.
    t.dm().unitOfWork([](UnitOfWork& uow) { uow.exec("update SETT set CHV_ACT=1"); });
    t.dm().reopenSett();
    TMain main(t.dm(), t.prompter, t.shell, t.clock, t.folder.path() + QLatin1Char('/'));
    TGarMain card(t.session);
    QVERIFY(card.openExisting(1));
    card.tabs()->setCurrentIndex(TabDues);
    auto* page = card.findChild<DuesPage*>();
    QVERIFY(page);
    QCOMPARE(page->charges()->model()->rowCount(), 3);
    QLineEdit* dues = nullptr;
    // The dues box is found by its accessible name "Взносы" among the line edits of the debt
    // panel.
    for (QLineEdit* e : card.findChild<QWidget*>("debtPanel")->findChildren<QLineEdit*>())
        if (e->accessibleName() == "Взносы")
            dues = e;
    QVERIFY(dues);
    QCOMPARE(dues->text(), QString("400,00"));
    shot(card, "tab");
    // Deleting charge 10's only payment raises the debt to 800, and the card's box follows without
    // the card being reopened.
    QVERIFY(page->charges()->focusRow(2));
    t.prompter.answers.enqueue(true);
    page->deletePayment();
    QCOMPARE(dues->text(), QString("800,00"));
}

void TstDuesWindows::overpaymentLink_data() {
    // Charge 10 of 1000 with 300 paid leaves 700; charge 11 sets the garage's balance.
    QTest::addColumn<double>("otherCharge");
    QTest::addColumn<double>("otherPaid");
    QTest::addColumn<QString>("linkText");  // empty: no link
    // Charge 10 leaves 700 to pay. 1100 charged against 1250 paid is a credit of 150, offered as
    // 0. 1200 against 800 is a debt of 400, below 700, offered as 400. 1500 against 300 is a debt
    // of 1200, not below 700, so no link appears.
    QTest::newRow("credit +150 offers 0")
        << 100.0 << 950.0 << "Долг с учётом переплат: 0,00 р. Нажмите, чтобы учесть переплаты.";
    QTest::newRow("debt 400 below 700")
        << 200.0 << 500.0 << "Долг с учётом переплат: 400,00 р. Нажмите, чтобы учесть переплаты.";
    QTest::newRow("debt 1200: no link") << 500.0 << 0.0 << "";
}

void TstDuesWindows::overpaymentLink() {
    QFETCH(double, otherCharge);
    QFETCH(double, otherPaid);
    QFETCH(QString, linkText);
    Dues t;
    t.dm().unitOfWork([&](UnitOfWork& uow) {
        garage(uow, 1, "15", 15);
        charge(uow, 10, 1, 1000);
        charge(uow, 11, 1, otherCharge);
        amend(uow, "NACHISL", 10,
              {{"NAZN", QStringLiteral("Членский взнос 2024")},
               {"SROK", QDateTime(QDate(2024, 3, 31), QTime(0, 0))}});
        duesPayment(uow, 100, 1, 10, 300);
        if (otherPaid > 0)
            duesPayment(uow, 101, 1, 11, otherPaid);
    });
    const Result<PaymentProposal> proposal = proposePayment(t.session, 10);
    QVERIFY(proposal);
    TOplatCHV dialog(t.session, 10, *proposal);
    QLineEdit* summa = child(&dialog, "edSumma");
    // The proposal is the charge's own remainder, 1000 − 300 = 700, whatever the other charge
    // holds.
    QCOMPARE(summa->text(), QString("700,00"));
    QCOMPARE(dialog.link()->isVisibleTo(&dialog), !linkText.isEmpty());
    if (linkText.isEmpty())
        return;
    QCOMPARE(dialog.link()->text(), linkText);
    if (QTest::currentDataTag() == QByteArray("debt 400 below 700"))
        shot(dialog, "toplatchv-link");
    dialog.link()->click();
    // Field 4 of the link text split on spaces is the amount, such as "400,00". Clicking the link
    // puts that amount into Сумма and hides the link.
    QCOMPARE(summa->text(), linkText.section(' ', 4, 4));
    QVERIFY(!dialog.link()->isVisibleTo(&dialog));
}

void TstDuesWindows::cashQuestionCancelStoresNothing() {
    Dues t;
    t.dm().unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "15", 15);
        charge(uow, 10, 1, 1000);
        // NUMP starts at 57, so the test can see whether that number is used and advanced.
        uow.exec("update SETT set NUMP=57");
    });
    const Result<PaymentProposal> proposal = proposePayment(t.session, 10);
    QVERIFY(proposal);
    TOplatCHV dialog(t.session, 10, *proposal);
    // No to kNoReceiptQuestion leaves the dialog open, stores no payment and keeps NUMP at 57.
    t.prompter.answers.enqueue(false);
    child<QPushButton>(&dialog, "btnOk")->click();
    QCOMPARE(t.prompter.lastText(), QString::fromUtf8(kNoReceiptQuestion));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(t.count("select count(*) from PLATEZ"), 0);
    QCOMPARE(t.count("select NUMP from SETT"), 57);

    // Yes stores a payment with BEZNAL 0, NUMPP 57 and the full 1000, and NUMP moves on to 58.
    t.prompter.answers.enqueue(true);
    child<QPushButton>(&dialog, "btnOk")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(t.count("select count(*) from PLATEZ where BEZNAL=0 and NUMPP=57 and SUMMA=1000"), 1);
    QCOMPARE(t.count("select NUMP from SETT"), 58);
}

// The cashier goes through the dialog by the keyboard alone: Tab passes over the date, and
// the digits typed after it are the amount, not a new month.
void TstDuesWindows::paymentDateKeptWhileTabbing() {
    Dues t;
    // Today is fixed, so the stored DATPL can be compared with a literal date.
    t.clock.setToday(QDate(2026, 12, 13));
    t.dm().unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "15", 15);
        charge(uow, 10, 1, 1000);
    });
    const Result<PaymentProposal> proposal = proposePayment(t.session, 10);
    QVERIFY(proposal);
    TOplatCHV dialog(t.session, 10, *proposal);
    dialog.show();
    // The dialog must be the active window for the key clicks to reach its focused widget.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // It opens in "Сумма" with the proposal selected, so typing replaces it; Tab goes on to
    // the receipt number and over the date.
    QLineEdit* summa = child(&dialog, "edSumma");
    QCOMPARE(QApplication::focusWidget(), summa);
    QVERIFY(!summa->text().isEmpty());
    // QTRY_COMPARE waits, since the selection may only appear once pending events are processed.
    QTRY_COMPARE(summa->selectedText(), summa->text());
    // Keys go to whichever widget has focus at that moment, as they would for a keyboard user.
    auto typed = [](const QString& keys) { QTest::keyClicks(QApplication::focusWidget(), keys); };
    auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    typed("700");
    key(Qt::Key_Tab);
    typed("123");
    key(Qt::Key_Tab);
    // The two further Tabs take focus from the receipt number to edPrim, leaving the date at
    // today.
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child(&dialog, "edPrim"));
    QCOMPARE(summa->text(), QString("700"));
    // Return accepts the dialog, and the payment is stored with 700, receipt 123 and the clock's
    // day.
    key(Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(t.count("select count(*) from PLATEZ where SUMMA=700 and NUMKV='123' and "
                     "DATPL='2026-12-13'"),
             1);
}

void TstDuesWindows::deletionSurvivesBadYear() {
    Dues t;
    t.dm().unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "15", 15);
        charge(uow, 10, 1, 1000);
        charge(uow, 11, 1, 500);
        amend(uow, "NACHISL", 10,
              {{"NAZN", QStringLiteral("Взнос 'особый'")},
               {"SROK", QDateTime(QDate(2024, 5, 1), QTime(0, 0))}});
        amend(uow, "NACHISL", 11,
              {{"NAZN", QStringLiteral("Взнос")},
               {"SROK", QDateTime(QDate(2023, 5, 1), QTime(0, 0))}});
        // Both purposes are entered into SPR_NV so the purpose box can offer them.
        directoryName(uow, ds::Spr_NV(), 1, QStringLiteral("Взнос 'особый'"));
        directoryName(uow, ds::Spr_NV(), 2, QStringLiteral("Взнос"));
    });
    TfmDelNachisl dialog(t.session);
    dialog.show();
    // The year box holds 21 years with 2024 shown, and no purpose is chosen at first.
    QCOMPARE(dialog.year()->count(), 21);
    QCOMPARE(dialog.year()->currentText(), QString("2024"));
    QCOMPARE(dialog.purpose()->currentText(), QString());

    // A bad year is reported with kBadYearMessage and leaves the list empty, and the dialog still
    // serves the searches that follow.
    dialog.year()->setEditText("20x4");
    dialog.search();
    QCOMPARE(t.prompter.lastText(), QString::fromUtf8(kBadYearMessage));
    QCOMPARE(dialog.list()->model()->rowCount(), 0);

    // An empty year searches all years; the quoted purpose finds charge 10 alone.
    dialog.year()->setEditText("");
    dialog.purpose()->setCurrentText("Взнос 'особый'");
    dialog.search();
    QCOMPARE(dialog.list()->model()->rowCount(), 1);
    QCOMPARE(dialog.list()->model()->index(0, 2).data().toString(), QString("Взнос 'особый'"));

    dialog.year()->setEditText("2023");
    // Index 0 of the purpose box means any purpose. Year 2023 then finds only charge 11, shown as
    // 500,00.
    dialog.purpose()->setCurrentIndex(0);  // any purpose
    dialog.search();
    QCOMPARE(dialog.list()->model()->rowCount(), 1);
    QCOMPARE(dialog.list()->model()->index(0, 1).data().toString(), QString("500,00"));
    shot(dialog, "deletion");
}

QTEST_MAIN(TstDuesWindows)
#include "tst_dues_windows.moc"
