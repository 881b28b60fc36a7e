/*
 * Exercises the users directory functions against a TestSession whose seed holds one user, the
 * administrator "admin" under key 1. Their effect is checked through logIn and direct queries on
 * USR. Rights come from s.prv().SP, set per case, and confirmations go to the session's prompter,
 * whose queued answers decide them. Refusals are checked by their fixed message constants and by
 * the USR row count, or by the stored login and password before and after the call, so a refused
 * call must be shown to write nothing.
 */
#include <QtTest>
#include "admin/user_directory.h"
#include "app/login.h"
#include "core/rights.h"
#include "data/datasets.h"
#include "data/password_hash.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The users directory: who may change users, what is stored for a password, and what the
// login makes of the stored rows.
class TstUserDirectory : public QObject {
    Q_OBJECT

  private slots:
    void viewerIsRefused_data();
    void viewerIsRefused();
    void addStoresHashAndRights();
    void editKeepsOrReplacesPassword_data();
    void editKeepsOrReplacesPassword();
    void loggedInUserCanBeDeleted();
    void sameLogin_data();
    void sameLogin();
    void valueTheTableCannotHold_data();
    void valueTheTableCannotHold();
    void emptyLoginOrPasswordRefused_data();
    void emptyLoginOrPasswordRefused();
};

namespace {

// The seed gives 1, and the refusal cases expect that count unchanged.
int userCount(TestSession& s) {
    return s.dm().scalar("select count(*) from USR").toInt();
}

// Levels not set here come back as 0 after login, as SP does in addStoresHashAndRights.
UserInput input(const QString& fio, const QString& login, const QString& password) {
    UserInput in;
    in.fio = fio;
    in.login = login;
    in.password = password;
    return in;
}

}  // namespace

// SP 1: the directory opens and shows every user, but nothing in it changes.
void TstUserDirectory::viewerIsRefused_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("add") << "add";
    QTest::newRow("save new") << "saveNew";
    QTest::newRow("save edit") << "saveEdit";
    QTest::newRow("delete") << "delete";
}

void TstUserDirectory::viewerIsRefused() {
    QFETCH(QString, command);
    TestSession s;
    s.prv().SP = kLevelView;
    const QString refused = QString::fromUtf8(kNoRightsMessage);
    // Each branch tries one changing call as a viewer.
    if (command == "add") {
        QCOMPARE(newUser(s.session).outcome.message, refused);
    } else if (command == "saveNew") {
        QCOMPARE(saveUser(s.session, std::nullopt, input("Новый", "new", "1")).outcome.message,
                 refused);
    } else if (command == "saveEdit") {
        QCOMPARE(saveUser(s.session, 1, input("Другой", "admin", "2")).outcome.message, refused);
    } else {
        QCOMPARE(deleteUser(s.session, 1).outcome.message, refused);
    }
    // Nothing was written: there is still one user, the default admin is still offered, and the
    // refusal came before the prompter asked anything.
    QCOMPARE(userCount(s), 1);
    QVERIFY(defaultAdminOffered(s.dm()));
    QCOMPARE(s.prompter.unansweredQuestions(), 0);  // refused before any question

    // Reading is what SP 1 is for: the user opens, without his password and read-only.
    const Result<UserForm> form = openUser(s.session, 1);
    QVERIFY(form.ok());
    QVERIFY(form->viewOnly);
    QCOMPARE(form->input.login, QString("admin"));
    QVERIFY(form->input.password.isEmpty());
}

void TstUserDirectory::addStoresHashAndRights() {
    TestSession s;
    s.prv().SP = kLevelEdit;
    UserInput in = input("Кассир Петрова", "kassa", "секрет");
    // levels is indexed by Right, and logIn returns each level under the prv field of the same
    // name.
    in.levels[size_t(Right::ZG)] = 1;
    in.levels[size_t(Right::ZK)] = 2;
    in.levels[size_t(Right::OS)] = 1;
    in.levels[size_t(Right::NAS)] = 2;
    // A std::nullopt key means adding, and the result holds the new row's key.
    const Result<int> saved = saveUser(s.session, std::nullopt, in);
    QVERIFY2(saved.ok(), qPrintable(saved.outcome.message));

    const QVariantMap row = s.dm().rowByKod(ds::Usr(), *saved);
    // PS holds a hash rather than the typed text, and verifyPassword matches the two.
    QVERIFY(row.value("PS").toString() != "секрет");
    QVERIFY(verifyPassword(row.value("PS").toString(), "секрет"));
    const LoginResult login = logIn(s.dm(), "kassa", "секрет");
    QVERIFY(login.good);
    QCOMPARE(login.fio, QString("Кассир Петрова"));
    QCOMPARE(login.prv.ZG, 1);
    QCOMPARE(login.prv.ZK, 2);
    QCOMPARE(login.prv.OS, 1);
    QCOMPARE(login.prv.NAS, 2);
    // SP was never set, so it comes back as 0.
    QCOMPARE(login.prv.SP, 0);

    // The list reads names and logins only.
    const Result<RowSet> list = loadUsers(s.session);
    QVERIFY(list.ok());
    // The seed admin plus the new user gives 2 rows, and the list query has no PS column.
    QCOMPARE(list->rowCount(), 2);
    QVERIFY(list->columnIndex("PS") < 0);
}

// Editing the administrator: an empty password keeps "649" (and the start-up keeps
// pre-filling it); a new one replaces it and the pre-fill stops.
void TstUserDirectory::editKeepsOrReplacesPassword_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("offered");
    QTest::newRow("left empty") << "" << true;
    QTest::newRow("changed") << "650" << false;
}

void TstUserDirectory::editKeepsOrReplacesPassword() {
    QFETCH(QString, password);
    QFETCH(bool, offered);
    TestSession s;
    s.prv().SP = kLevelEdit;
    Result<UserForm> form = openUser(s.session, 1);
    QVERIFY(form.ok());
    QVERIFY(!form->viewOnly);
    form->input.fio = "Главный администратор";
    form->input.password = password;
    // Key 1 makes this an edit. An empty password leaves the stored hash as it was.
    const Result<int> saved = saveUser(s.session, 1, form->input);
    QVERIFY2(saved.ok(), qPrintable(saved.outcome.message));

    QCOMPARE(defaultAdminOffered(s.dm()), offered);
    // With the password kept, the default "649" still logs in; otherwise the new one does.
    const LoginResult login = logIn(s.dm(), "admin", offered ? "649" : password);
    QVERIFY(login.good);
    QCOMPARE(login.fio, QString("Главный администратор"));
    QCOMPARE(login.prv.SP, 2);  // the rights came back as they were shown
}

void TstUserDirectory::loggedInUserCanBeDeleted() {
    TestSession s;
    // A second user, key 2 with password "1", is stored directly, so one user remains after the
    // admin is deleted.
    s.dm().unitOfWork([](UnitOfWork& uow) { user(uow, 2, "Бухгалтер", "buh", "1", {1, 2}); });
    const LoginResult me = logIn(s.dm(), "admin", "649");
    // The session takes the admin's rights from a real login, so deleteUser is checked against
    // them.
    s.prv() = me.prv;
    s.prompter.answers.clear();
    // One queued yes answers the OK/Cancel confirmation.
    s.prompter.answers << true;
    const Change change = deleteUser(s.session, me.userKod);
    QVERIFY(change.changed);
    QCOMPARE(s.prompter.shown().size(), 1);
    QCOMPARE(s.prompter.shown().first().buttons, Prompter::Buttons::OkCancel);
    QCOMPARE(s.prompter.lastText(), QString::fromUtf8(kConfirmDelete));
    QVERIFY(!logIn(s.dm(), "admin", "649").good);  // from the next login on
    QVERIFY(logIn(s.dm(), "buh", "1").good);
    QCOMPARE(s.prv().SP, 2);  // this run keeps the rights it started with

    s.prompter.answers.clear();
    // A no answer cancels, so changed is false and buh stays as the only row.
    s.prompter.answers << false;
    QVERIFY(!deleteUser(s.session, 2).changed);
    QCOMPARE(userCount(s), 1);
}

// Two users with one login: each logs in with his own password; with the same password
// too, the first in key order wins.
void TstUserDirectory::sameLogin_data() {
    QTest::addColumn<QString>("secondPassword");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fio");
    QTest::newRow("first's password") << "222"
                                      << "111"
                                      << "Первый";
    QTest::newRow("second's password") << "222"
                                       << "222"
                                       << "Второй";
    // Both users match; the lower key, Первый, saved first, is the one returned.
    QTest::newRow("same password") << "111"
                                   << "111"
                                   << "Первый";
}

void TstUserDirectory::sameLogin() {
    QFETCH(QString, secondPassword);
    QFETCH(QString, typed);
    QFETCH(QString, fio);
    TestSession s;
    s.prv().SP = kLevelEdit;
    QVERIFY(saveUser(s.session, std::nullopt, input("Первый", "ivan", "111")).ok());
    QVERIFY(saveUser(s.session, std::nullopt, input("Второй", "ivan", secondPassword)).ok());
    const LoginResult login = logIn(s.dm(), "ivan", typed);
    QVERIFY(login.good);
    QCOMPARE(login.fio, fio);
}

void TstUserDirectory::valueTheTableCannotHold_data() {
    QTest::addColumn<QString>("fio");
    QTest::addColumn<QString>("login");
    QTest::addColumn<int>("zk");
    QTest::newRow("outside the code page") << "Иванов"
                                           << "用户" << 0;
    QTest::newRow("login too long") << "Иванов" << QString(16, 'a') << 0;
    // ZK level 3 is refused, while 1 and 2 pass in addStoresHashAndRights.
    QTest::newRow("level not in the list") << "Иванов"
                                           << "ivan" << 3;
}

void TstUserDirectory::valueTheTableCannotHold() {
    QFETCH(QString, fio);
    QFETCH(QString, login);
    QFETCH(int, zk);
    TestSession s;
    s.prv().SP = kLevelEdit;
    UserInput in = input(fio, login, "1");
    in.levels[size_t(Right::ZK)] = zk;
    const Result<int> saved = saveUser(s.session, std::nullopt, in);
    QVERIFY(!saved.ok());
    // All three rows share one message and leave the seed's single user.
    QCOMPARE(saved.outcome.message, QString::fromUtf8(kBadUserValuesMessage));
    QCOMPARE(userCount(s), 1);
}

// An empty login or password would let anyone in with empty fields: refused on save, and
// nothing is written. A user stored earlier with an empty password must get one on edit.
void TstUserDirectory::emptyLoginOrPasswordRefused_data() {
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::newRow("new: everything empty") << true << ""
                                           << "";
    QTest::newRow("new: no password") << true << "ivan"
                                      << "";
    // A login of blanks only counts as empty, so it is refused even with a password set.
    QTest::newRow("new: blank login") << true << "   "
                                      << "1";
    QTest::newRow("edit: login emptied") << false << ""
                                         << "";
    // An empty password on edit keeps the stored one, but the stored one is empty, so the save is
    // refused.
    QTest::newRow("edit: keeps an empty stored password") << false << "buh"
                                                          << "";
}

void TstUserDirectory::emptyLoginOrPasswordRefused() {
    QFETCH(bool, adding);
    QFETCH(QString, login);
    QFETCH(QString, password);
    TestSession s;
    s.prv().SP = kLevelEdit;
    // Key 2 is stored with an empty password, the case the last data row edits.
    s.dm().unitOfWork([](UnitOfWork& uow) { user(uow, 2, "Бухгалтер", "buh", ""); });
    // The snapshot joins the stored login and password and adds the user count, for comparison
    // after the refused save.
    const QStringList before = {s.dm().scalar("select LG || PS from USR where KOD = 2").toString(),
                                QString::number(userCount(s))};

    const Result<int> saved = saveUser(s.session, adding ? std::nullopt : std::optional<int>(2),
                                       input("Бухгалтер", login, password));
    QVERIFY(!saved.ok());
    QCOMPARE(saved.outcome.message, QString::fromUtf8(kEmptyCredentialsMessage));
    QCOMPARE((QStringList{s.dm().scalar("select LG || PS from USR where KOD = 2").toString(),
                          QString::number(userCount(s))}),
             before);

    // With a password the same edit goes through, and the user can log in.
    if (!adding && !login.isEmpty()) {
        QVERIFY(saveUser(s.session, 2, input("Бухгалтер", login, "b2")).ok());
        QVERIFY(logIn(s.dm(), login, "b2").good);
    }
}

QTEST_GUILESS_MAIN(TstUserDirectory)
#include "tst_user_directory.moc"
