/*
 * Tests TMain, the main window, on a MainWindowSeams fixture that supplies the TDM, a scripted
 * prompter, a shell, a clock and a program folder. The start-up runs once the window is shown.
 * Tests answer its modal dialogs from timers set up beforehand and poll startupFinished or
 * programEnded. Rights in a LoginResult are applied with applyLogin and enable menu actions and
 * the cash tab. The display mode is read from korvel.ini at start-up and written back when the
 * window is destroyed. Saved documents are named in a line in the status bar, with a button that
 * asks the shell to open their folder.
 */
#include "app/login.h"
#include "app/saved_file_line.h"
#include "app/tlogin.h"
#include "app/tmain.h"
#include "app/tpassword.h"
#include "data/config/local_prefs.h"
#include "data/tdm.h"
#include "reference/price_directory.h"
#include "reference/tsprcen.h"
#include "register/register_columns.h"
#include "register/register_model.h"
#include "register/tregistertab.h"
#include "tests/support/main_window_seams.h"
#include "tests/support/rows.h"
#include "tests/support/scripted_seams.h"
#include "tests/support/test_db.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QtTest>

namespace {

using Fixture = MainWindowSeams;

// A successful login whose name is "Кассир". Only the OO and ZK rights are set; every other right
// keeps its default.
LoginResult loggedIn(int oo, int zk) {
    LoginResult r;
    r.good = true;
    r.fio = "Кассир";
    r.prv.OO = oo;
    r.prv.ZK = zk;
    return r;
}

// Does what answer says with the dialog of type Dialog once it is shown modally.
template <class Dialog>
void answerModal(std::function<void(Dialog*)> answer) {
    // Polls every 20 ms, since the dialog opens later and its own event loop runs these single
    // shots. Until the active modal widget is a Dialog, another shot is armed, so polling goes on
    // for as long as no such dialog appears.
    QTimer::singleShot(20, [=] {
        auto* dlg = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dlg) {
            answerModal<Dialog>(answer);
            return;
        }
        answer(dlg);
    });
}

// Answers the login dialog: checks the pre-fill (admin / 649, the password masked) and
// presses the given button.
void answerLogin(const char* button, bool* prefilled) {
    // The lambda copies the button name and the pointer, so the bool pointed to must outlive the
    // dialog; the tests keep it as a local of the test.
    answerModal<TLogin>([=](TLogin* dlg) {
        *prefilled = dlg->loginEdit()->text() == "admin" && dlg->passwordEdit()->text() == "649" &&
                     dlg->passwordEdit()->displayText() == "***";
        dlg->findChild<QPushButton*>(button)->click();
    });
}

}  // namespace

class TstTMain : public QObject {
    Q_OBJECT
  private slots:
    void rightsAppliedToMenuAndCashTab();
    void startupWithLogin();
    void builtInPasswordChangedAtStartup();
    void startupEndsWhenLoginCancelled();
    void startupEndsWithoutConnectionFile();
    void savedDocumentNamedInStatusBar_data();
    void savedDocumentNamedInStatusBar();
};

void TstTMain::rightsAppliedToMenuAndCashTab() {
    Fixture f;
    TMain w(f.tdm, f.prompter, f.shell, f.clock, f.dir());
    QVERIFY(w.menuAction("actExit")->isEnabled());
    QVERIFY(w.menuAction("actAbout")->isEnabled());
    QVERIFY(!w.menuAction("actSelectAll")->isEnabled());  // not built yet

    bool ran = false;
    // The feature's action stays disabled until a login grants the right for it.
    w.addFeature("actPaymentReport", [&] { ran = true; });
    QVERIFY(!w.menuAction("actPaymentReport")->isEnabled());  // nobody logged in

    // With no rights, the title still takes the login's name, the cash tab is hidden and the
    // register tab stays visible.
    w.applyLogin(loggedIn(0, 0));
    QCOMPARE(w.windowTitle(), QString("KORVEL - Система управления ГСК (Кассир)"));
    QVERIFY(!w.menuAction("actPaymentReport")->isEnabled());
    QVERIFY(!w.tabs()->isTabVisible(w.cashTabIndex()));
    QVERIFY(w.tabs()->isTabVisible(w.registerTabIndex()));

    // OO 1 and ZK 1 enable the payment report and show the cash tab under its caption.
    w.applyLogin(loggedIn(1, 1));
    QVERIFY(w.menuAction("actPaymentReport")->isEnabled());
    QVERIFY(!w.menuAction("actMeterReport")->isEnabled());  // OS is 0
    QVERIFY(w.tabs()->isTabVisible(w.cashTabIndex()));
    QCOMPARE(w.tabs()->tabText(w.cashTabIndex()), QString("ЖУРНАЛ КАССЫ"));
    // The report installed for the item opens modally first; close it when it shows.
    QTimer::singleShot(20, [] {
        if (QWidget* report = QApplication::activeModalWidget())
            report->close();
    });
    w.menuAction("actPaymentReport")->trigger();
    QVERIFY(ran);
}

// A full start-up: login pre-filled, caption, cash tab, the remembered display mode; the
// register is filled in that mode, and its money texts follow a saved price change
// without anything else being done.
void TstTMain::startupWithLogin() {
    TestDb db;
    {
        auto dm = db.connect();
        dm->unitOfWork([](UnitOfWork& uow) {
            fixture::garage(uow, 1, "7", 7);
            fixture::reading(uow, 1, 1, 2, 10);
            fixture::amend(uow, "SPRCEN", 1, {{"EE", 5.5}});
        });
    }
    Fixture f;
    f.folder.writeConnection(db.path());
    // Stored 0 loads as spot 1, as checked after the start-up.
    QVERIFY(writeEdinisha(f.dir(), 0));
    auto main = std::make_unique<TMain>(f.tdm, f.prompter, f.shell, f.clock, f.dir());
    TMain& w = *main;
    bool prefilled = false;
    // Both answers are set up before show(), because the login dialog and the password question
    // come up during the start-up that show() begins.
    answerLogin("btnEnter", &prefilled);
    f.prompter.answers.enqueue(false);  // "Позже"
    w.show();

    QTRY_VERIFY_WITH_TIMEOUT(w.startupFinished(), 30000);
    QVERIFY(prefilled);
    // The prompter records the question followed by its two button captions, one per line.
    QCOMPARE(f.prompter.texts(), QStringList{QString::fromUtf8(kChangeBuiltInPasswordQuestion) +
                                             "\nСменить пароль\nПозже"});
    // The built-in password was kept ("Позже"), so it is still offered.
    QVERIFY(defaultAdminOffered(f.tdm));
    QCOMPARE(w.windowTitle(), QString("KORVEL - Система управления ГСК (Администратор)"));
    QVERIFY(w.tabs()->isTabVisible(w.cashTabIndex()));
    QCOMPARE(w.spot(), 1);
    QVERIFY(!w.programEnded());

    auto* tab = w.findChild<TRegisterTab*>();
    // The register fills in the background, so the test waits for the load before reading the
    // model.
    QVERIFY(tab->waitUntilLoaded());
    RegisterModel* model = tab->model();
    const int electro = registerColumnOf("ElectroS");
    QVERIFY(electro >= 0);
    QCOMPARE(model->rowCount(), 1);
    // The decimal point is taken from QLocale, so the expected text holds in any locale.
    QCOMPARE(model->index(0, electro).data().toString(),
             QString("55") + QLocale().decimalPoint() + "00");

    PriceTexts prices{"0", "1", "1", "1"};
    QVERIFY(!savePrices(f.tdm, w.prv(), prices).outcome.hasMessage());
    // Emitted by hand after the save. The register reloads on this signal alone, which the second
    // waitUntilLoaded and the zero value then show.
    emit w.findChild<TSprCen*>()->pricesChanged();
    QVERIFY(tab->waitUntilLoaded());
    QCOMPARE(model->index(0, electro).data().toString(),
             QString("0") + QLocale().decimalPoint() + "00");

    // The mode in force at exit is remembered.
    w.registerTab()->findChild<QRadioButton*>("rbUnits")->click();
    QCOMPARE(w.spot(), 0);
    main.reset();
    QCOMPARE(readEdinisha(f.dir()), 1);
}

// "Сменить пароль" after the login with the built-in password: a refused change keeps the
// dialog open, an accepted one replaces the password for the next start.
void TstTMain::builtInPasswordChangedAtStartup() {
    TestDb db;
    Fixture f;
    f.folder.writeConnection(db.path());
    TMain w(f.tdm, f.prompter, f.shell, f.clock, f.dir());
    bool prefilled = false;
    answerLogin("btnEnter", &prefilled);
    // True chooses "Сменить пароль". tries counts OK presses after which the dialog is still open:
    // the mismatched pair keeps it open, and the matching pair closes it, so the count ends at 1.
    f.prompter.answers.enqueue(true);
    int tries = 0;
    answerModal<TPassword>([&](TPassword* dlg) {
        dlg->passwordEdit()->setText("Kassa-2024");
        dlg->repeatedEdit()->setText("Kassa-2025");
        dlg->findChild<QPushButton*>("btnOk")->click();
        tries += dlg->isVisible() ? 1 : 0;
        dlg->repeatedEdit()->setText("Kassa-2024");
        dlg->findChild<QPushButton*>("btnOk")->click();
        tries += dlg->isVisible() ? 1 : 0;
    });
    w.show();

    QTRY_VERIFY_WITH_TIMEOUT(w.startupFinished(), 30000);
    QCOMPARE(tries, 1);
    QCOMPARE(f.prompter.texts().last(), QString::fromUtf8(kPasswordsDifferMessage));
    // The new password now logs in, and the built-in admin is no longer offered.
    QVERIFY(logIn(f.tdm, "admin", "Kassa-2024").good);
    QVERIFY(!defaultAdminOffered(f.tdm));
}

void TstTMain::startupEndsWhenLoginCancelled() {
    TestDb db;
    Fixture f;
    f.folder.writeConnection(db.path());
    QVERIFY(writeEdinisha(f.dir(), 0));
    {
        TMain w(f.tdm, f.prompter, f.shell, f.clock, f.dir());
        bool prefilled = false;
        answerLogin("btnCancel", &prefilled);
        w.show();

        // The window ends and hides only after the cancelled login has been handled, so both
        // states are polled.
        QTRY_VERIFY_WITH_TIMEOUT(w.programEnded(), 30000);
        QTRY_VERIFY(!w.isVisible());
        QVERIFY(!w.startupFinished());
        QVERIFY(f.prompter.shown().isEmpty());
    }
    // The start-up never applied the remembered mode: it stays as it was.
    QCOMPARE(readEdinisha(f.dir()), 0);
}

void TstTMain::startupEndsWithoutConnectionFile() {
    Fixture f;
    QVERIFY(writeEdinisha(f.dir(), 0));
    {
        TMain w(f.tdm, f.prompter, f.shell, f.clock, f.dir());
        w.show();
        QTRY_VERIFY_WITH_TIMEOUT(w.programEnded(), 30000);
        // Without a Connection file the only message is the one about the missing file, and no
        // connection is made.
        QCOMPARE(f.prompter.texts(), QStringList{"Не найден файл Connection!"});
        QVERIFY(!f.tdm.isConnected());
    }
    QCOMPARE(readEdinisha(f.dir()), 0);
}

void TstTMain::savedDocumentNamedInStatusBar_data() {
    QTest::addColumn<bool>("folderOpens");
    QTest::newRow("the folder opens") << true;
    QTest::newRow("nothing opens folders") << false;
}

void TstTMain::savedDocumentNamedInStatusBar() {
    QFETCH(bool, folderOpens);
    Fixture f;
    TMain w(f.tdm, f.prompter, f.shell, f.clock, f.dir());
    QVERIFY(!w.savedFileLine());  // no line before a document
    const QString folder = f.dir() + "Export";
    // Only the newest saved document is named; the first name is replaced, not added to.
    w.showSavedFile(folder + "/KO_5_010324_100000.rtf");
    w.showSavedFile(folder + "/KO_6_010324_100500.rtf");  // the newest replaces it
    SavedFileLine* line = w.savedFileLine();
    QVERIFY(line && w.statusBar()->isAncestorOf(line));
    auto* name = line->findChild<QLabel*>("lblSavedFile");
    QCOMPARE(name->text(), QString("Сохранён файл: KO_6_010324_100500.rtf"));
    QVERIFY(f.prompter.shown().isEmpty());  // no box

    f.shell.succeed = folderOpens;
    line->findChild<QPushButton*>("btnOpenFolder")->click();
    // The shell is asked to open the document's folder, not the file itself.
    QCOMPARE(f.shell.opened, QStringList{folder});
    // When the shell fails, a message is shown with the folder's path in native separators filled
    // in.
    QCOMPARE(f.prompter.texts(), folderOpens
                                     ? QStringList{}
                                     : QStringList{QString::fromUtf8(kFolderNotOpenedMessage)
                                                       .arg(QDir::toNativeSeparators(folder))});
}

// Widgets are used, so the test needs a full QApplication.
QTEST_MAIN(TstTMain)
#include "tst_tmain.moc"
