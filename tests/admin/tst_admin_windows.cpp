/*
 * Drives the administration windows (user list, user card, settings, directory) through a test
 * session. Two tests check a person's view: someone with only view rights opens a user read-only,
 * and someone with edit rights adds a user who then shows focused in the list and can log in. The
 * third test saves pictures of the windows. onNextModal must be called before the action that runs
 * the dialog's exec(), because its check only runs once that dialog's event loop spins.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include "admin/tsettings.h"
#include "admin/tuser.h"
#include "admin/tusers.h"
#include "app/login.h"
#include "app/style.h"
#include "reference/simple_directory.h"
#include "reference/tsprdir.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"
#include "ui/tone_grid.h"

using namespace fixture;

// The users windows as the person meets them. With KORVEL_SHOTS set to a folder, the
// administration windows are also saved there as pictures.
class TstAdminWindows : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void viewerOpensUserWithoutAccept();
    void addedUserIsFocusedInTheList();
    void pictures();
};

namespace {

// Runs check on the modal window the next exec() opens, then closes it.
void onNextModal(std::function<void(QWidget*)> check) {
    // A zero-delay timer fires from inside the modal's exec(), so activeModalWidget is the window
    // just opened.
    QTimer::singleShot(0, [check] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        check(modal);
        // A check that clicked OK has already closed the dialog, so only a still-visible one is
        // rejected.
        if (auto* d = qobject_cast<QDialog*>(modal); d && d->isVisible())
            d->reject();
    });
}

}  // namespace

void TstAdminWindows::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    applyKorvelStyle(*qApp);
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << "/usr/share/icons");
}

void TstAdminWindows::viewerOpensUserWithoutAccept() {
    TestSession s;
    // View level only: the card opens with OK hidden and the rights shown but not editable.
    s.prv().SP = kLevelView;
    TUsers users(s.session);
    QVERIFY(users.reload());
    users.show();
    // Proves the dialog was really opened; a double click that opened nothing would otherwise
    // pass.
    bool checked = false;
    onNextModal([&](QWidget* modal) {
        auto* user = qobject_cast<TUser*>(modal);
        QVERIFY(user);
        QCOMPARE(user->findChild<QLineEdit*>("edtLogin")->text(), QString("admin"));
        QVERIFY(user->findChild<QLineEdit*>("edtPassword")->text().isEmpty());
        QVERIFY(user->findChild<QPushButton*>("btnOk")->isHidden());
        QCOMPARE(user->rightList(Right::ZK)->currentText(), QString("Изменение"));
        QCOMPARE(user->rightList(Right::ZG)->itemText(0), QString("Просмотр"));
        QTest::keyClick(user->findChild<QLineEdit*>("edtFio"), Qt::Key_Return);
        // With OK hidden, Return in a field must not accept the dialog.
        QVERIFY(user->isVisible());  // Enter saves nothing here
        checked = true;
    });
    // Row 0 holds the session's admin user, whose login the check compares.
    emit users.grid()->doubleClicked(users.grid()->model()->index(0, 0));
    QVERIFY(checked);
}

void TstAdminWindows::addedUserIsFocusedInTheList() {
    TestSession s;
    s.prv().SP = kLevelEdit;
    TUsers users(s.session);
    QVERIFY(users.reload());
    users.show();
    onNextModal([](QWidget* modal) {
        modal->findChild<QLineEdit*>("edtFio")->setText("Аванесова А.А.");
        modal->findChild<QLineEdit*>("edtLogin")->setText("ava");
        auto* password = modal->findChild<QLineEdit*>("edtPassword");
        password->setText("1");
        QCOMPARE(password->displayText(), QString("*"));
        modal->findChild<QPushButton*>("btnOk")->click();
    });
    // Runs the modal: the check fills the card and clicks OK before exec() returns.
    users.addUser();
    QCOMPARE(users.grid()->model()->rowCount(), 2);
    QCOMPARE(users.grid()->focusedRow(), 0);  // in FIO order, before "Администратор"
    QCOMPARE(users.grid()->model()->index(0, 0).data().toString(), QString("ava"));
    // The password saved through the card works for a real login through the data module.
    QVERIFY(logIn(s.dm(), "ava", "1").good);
}

void TstAdminWindows::pictures() {
    const QString folder = qEnvironmentVariable("KORVEL_SHOTS");
    if (folder.isEmpty())
        QSKIP("KORVEL_SHOTS not set");
    TestSession s;
    // Several rights at edit level, so the windows are pictured in their editable state.
    s.prv().SP = s.prv().NAS = s.prv().SVS = kLevelEdit;
    s.dm().unitOfWork([](UnitOfWork& uow) {
        user(uow, 2, "Петрова Мария Ивановна", "kassa", "1", {1, 2, 1, 1});
        // One level per right, twelve in all, so the list shows a user with many differing rights.
        user(uow, 3, "Сидоров Олег Петрович", "pred", "1", {1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 1, 1});
        int kod = 1;
        for (const char* name : {"Кирпичный", "Металлический", "Блочный", "Бетонный", "Смешанный"})
            directoryName(uow, ds::Spr_VS(), kod++, name);
    });
    TUsers users(s.session);
    users.reload();
    users.show();
    users.grab().save(folder + "/admin-users.png");

    TUser user(s.session);
    UserInput in;
    in.fio = "Петрова Мария Ивановна";
    in.login = "kassa";
    in.levels = {1, 2, 1, 1, 1, 1, 0, 0, 1, 2, 0, 0};
    user.load(2, in, false);
    user.show();
    user.grab().save(folder + "/admin-user.png");

    TSettings settings(s.session);
    settings.load();
    settings.show();
    settings.grab().save(folder + "/admin-settings.png");

    // Each use under the SVS right saves to the same file, so the last one found is the picture
    // kept.
    for (const DirectoryUse& u : directoryUses()) {
        if (u.right != Right::SVS)
            continue;
        TSprDir directory(s.session);
        directory.load(u);
        directory.show();
        directory.grab().save(folder + "/admin-directory.png");
    }
}

QTEST_MAIN(TstAdminWindows)
#include "tst_admin_windows.moc"
