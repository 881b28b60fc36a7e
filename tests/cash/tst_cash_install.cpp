/*
 * Builds the whole main window on a test database with a scripted prompter, shell and clock, and
 * logs in with ZK 2. It then checks that the cash journal tab follows changes made outside it.
 * Rows written directly to the database show once the tab is brought to the front. The purpose
 * list is refilled on the hub's purposesChanged signal and on the register tab's refreshed signal.
 */
#include <QComboBox>
#include <QTabWidget>
#include <QtTest>
#include "app/tmain.h"
#include "cash/cash_journal.h"
#include "cash/tcashtab.h"
#include "register/tregistertab.h"
#include "tests/support/program_dir.h"
#include "tests/support/rows.h"
#include "tests/support/scripted_seams.h"
#include "tests/support/test_db.h"

using namespace fixture;

// The journal inside the main window: read again whenever its tab comes to the front, and
// its purpose list refilled whenever a purpose may have joined the directory.
class TstCashInstall : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void journalFollowsTheMainWindow();
};

namespace {

// Collects the purpose combo box's items in their shown order.
QStringList purposes(const TCashTab& tab) {
    const auto* list = tab.findChild<QComboBox*>("cbPurpose");
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

void addPurpose(TDM& dm, int kod, const QString& name) {
    dm.unitOfWork([&](UnitOfWork& uow) { directoryName(uow, ds::Spr_NV(), kod, name); });
}

}  // namespace

void TstCashInstall::journalFollowsTheMainWindow() {
    TestDb db;
    auto tdm = db.connect();
    ProgramDir folder;
    ScriptedPrompter prompter;
    ScriptedDesktopShell shell;
    FixedClock clock;
    TMain w(*tdm, prompter, shell, clock, folder.path());
    LoginResult login;
    login.good = true;
    login.prv.ZK = 2;
    w.applyLogin(login);
    auto* tab = w.findChild<TCashTab*>();
    QVERIFY(tab);
    tab->openPeriod(JournalPeriod{QDate(2024, 2, 1), QDate(2024, 2, 29)});
    QCOMPARE(tab->model()->rowCount(), 0);

    // Another copy takes money in; the cashier comes back to the journal.
    tdm->unitOfWork([](UnitOfWork& uow) { cashOperation(uow, 1, 100, "Ключи"); });
    // Bringing the tab to the front rereads the open period and picks up the row written directly
    // through the data module.
    w.tabs()->setCurrentIndex(w.cashTabIndex());
    QCOMPARE(tab->model()->rowCount(), 1);
    QCOMPARE(tab->totalText(), QString("Итоговая сумма: 100,00"));

    addPurpose(*tdm, 901, "Вывоз мусора");
    emit w.hub().purposesChanged();
    QVERIFY(purposes(*tab).contains("Вывоз мусора"));
    addPurpose(*tdm, 902, "Охрана");
    emit w.registerTab()->refreshed();
    QVERIFY(purposes(*tab).contains("Охрана"));
    // The refilled list keeps Электроэнергия first, and no prompt appears at any step.
    QCOMPARE(purposes(*tab).first(), QString("Электроэнергия"));
    QVERIFY(prompter.shown().isEmpty());
}

QTEST_MAIN(TstCashInstall)
#include "tst_cash_install.moc"
