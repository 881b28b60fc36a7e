/*
 * Checks login against a seeded test database, the rights a login copies from the user's row, and
 * the offer and change of the built-in administrator password. It also checks which main-menu
 * items and commands each right level unlocks. The database tests each build a fresh TestDb, whose
 * seeded administrator logs in as admin with 649, then add users through unitOfWork before calling
 * logIn. The menu tests need no database: they build Prv values directly and ask the menu and
 * rights functions.
 */
#include "app/login.h"
#include "app/main_menu.h"
#include "core/rights.h"
#include "data/password_hash.h"
#include "data/tdm.h"
#include "tests/support/rows.h"
#include "tests/support/scripted_seams.h"
#include "tests/support/test_db.h"

#include <QtTest>

// Registers Right so that menuRights_data can use it as a column type.
Q_DECLARE_METATYPE(Right)

using namespace fixture;

namespace {

// Every right gets the same level; casting 0 to kRightCount-1 relies on Right's values running
// contiguously from zero.
Prv allRights(int level) {
    Prv p;
    for (int i = 0; i < kRightCount; ++i)
        p.setLevel(static_cast<Right>(i), level);
    return p;
}

}  // namespace

class TstLogin : public QObject {
    Q_OBJECT
  private slots:
    void credentials_data();
    void credentials();
    void firstUserWhosePasswordVerifiesWins();
    void rightsCopiedFromTheUsersRow();
    void defaultAdminOfferedOnlyWithItsPassword();
    void emptyCredentialsLetNobodyIn();
    void builtInPasswordChanged_data();
    void builtInPasswordChanged();
    void menuRights_data();
    void menuRights();
    void itemsOpenToEveryone();
    void guardedCommandRefusedBelowItsLevel();
};

void TstLogin::credentials_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("good");

    // The seeded administrator: login admin, password 649, with the full name checked below.
    QTest::newRow("right") << "admin"
                           << "649" << true;
    QTest::newRow("wrong password") << "admin"
                                    << "648" << false;
    QTest::newRow("empty password") << "admin"
                                    << "" << false;
    // Neither field is trimmed or case-folded: one extra blank or a capital letter fails exactly
    // like a wrong password.
    QTest::newRow("password not trimmed") << "admin"
                                          << "649 " << false;
    QTest::newRow("login not trimmed") << " admin"
                                       << "649" << false;
    QTest::newRow("login case matters") << "Admin"
                                        << "649" << false;
    QTest::newRow("unknown login") << "kassir"
                                   << "649" << false;
    // A login longer than the stored column, or one with characters the code page cannot hold, is
    // refused with the same message rather than an error.
    QTest::newRow("longer than the column") << "admin-admin-admin-admin"
                                            << "649" << false;
    QTest::newRow("outside the code page") << "管理员"
                                           << "649" << false;
}

void TstLogin::credentials() {
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(bool, good);

    TestDb db;
    auto tdm = db.connect();
    const LoginResult r = logIn(*tdm, login, password);
    QCOMPARE(r.good, good);
    if (good) {
        QCOMPARE(r.fio, QString("Администратор"));
        QVERIFY(!r.outcome.hasMessage());
    } else {
        // Every failure gives the same information message, whichever field was wrong.
        QCOMPARE(r.outcome.kind, Outcome::Kind::Information);
        QCOMPARE(r.outcome.message, QString("Неверный логин или пароль!"));
    }
}

void TstLogin::firstUserWhosePasswordVerifiesWins() {
    TestDb db;
    auto tdm = db.connect();
    // Inserted out of key order: key order decides, not insertion order.
    tdm->unitOfWork([](UnitOfWork& uow) {
        user(uow, 5, "Позже", "kassa", "1");
        user(uow, 3, "Раньше", "kassa", "1");
        user(uow, 2, "Другой пароль", "kassa", "2");
    });

    // Password 1 skips key 2, whose password differs, and meets key 3 before key 5.
    QCOMPARE(logIn(*tdm, "kassa", "1").fio, QString("Раньше"));
    QCOMPARE(logIn(*tdm, "kassa", "1").userKod, 3);
    QCOMPARE(logIn(*tdm, "kassa", "2").fio, QString("Другой пароль"));
    QVERIFY(!logIn(*tdm, "kassa", "3").good);
}

void TstLogin::rightsCopiedFromTheUsersRow() {
    TestDb db;
    auto tdm = db.connect();
    // Twelve levels, one per right, mixing 0, 1 and 2 so that a column shifted by one would read a
    // different value.
    const QList<int> levels = {1, 2, 0, 1, 2, 1, 0, 2, 1, 0, 2, 1};
    tdm->unitOfWork([&](UnitOfWork& uow) { user(uow, 7, "Кассир", "kassa", "k", levels); });

    const LoginResult r = logIn(*tdm, "kassa", "k");
    QVERIFY(r.good);
    for (int i = 0; i < levels.size(); ++i) {
        const Right right = static_cast<Right>(i);
        // Right's numeric order must match the order of kUserRights, the user table's rights
        // columns.
        QCOMPARE(Prv::columnName(right), kUserRights.at(i));
        QCOMPARE(r.prv.level(right), levels.at(i));
    }
}

void TstLogin::defaultAdminOfferedOnlyWithItsPassword() {
    TestDb db;
    auto tdm = db.connect();
    // A fresh database offers the default admin because user 1 still has the built-in password.
    QVERIFY(defaultAdminOffered(*tdm));

    tdm->unitOfWork([](UnitOfWork& uow) {
        // Replacing user 1's PS column with a hash of another password withdraws the offer.
        amend(uow, "USR", 1, {{"PS", hashPassword("secret")}});
    });
    QVERIFY(!defaultAdminOffered(*tdm));
    // Another user with the default password does not bring the offer back.
    tdm->unitOfWork([](UnitOfWork& uow) { user(uow, 2, "Оператор", "admin2", "649"); });
    QVERIFY(!defaultAdminOffered(*tdm));
}

// A row stored with an empty login and password (as the users directory once allowed)
// must not let in someone who leaves both fields empty.
void TstLogin::emptyCredentialsLetNobodyIn() {
    TestDb db;
    auto tdm = db.connect();
    tdm->unitOfWork([](UnitOfWork& uow) {
        // Key 2 has an empty login and password with full rights, and key 3 has an empty password;
        // none of the three tries may match either of them.
        user(uow, 2, "", "", "", QList<int>(12, 2));
        user(uow, 3, "Кассир", "kassa", "", QList<int>(12, 2));
    });
    const QList<std::pair<QString, QString>> tries = {{"", ""}, {" ", ""}, {"kassa", ""}};
    for (const auto& [login, password] : tries) {
        const LoginResult r = logIn(*tdm, login, password);
        QVERIFY2(!r.good, qPrintable(login));
        QCOMPARE(r.outcome.message, QString("Неверный логин или пароль!"));
    }
}

// The built-in password is flagged at login; the new one must be typed twice, be neither
// empty nor the built-in one, and then replaces it.
void TstLogin::builtInPasswordChanged_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<QString>("message");
    QTest::newRow("changed") << "Kassa-2024"
                             << "Kassa-2024"
                             << "";
    QTest::newRow("empty") << ""
                           << "" << QString::fromUtf8(kEmptyNewPasswordMessage);
    QTest::newRow("typed differently")
        << "Kassa-2024"
        << "Kassa-2025" << QString::fromUtf8(kPasswordsDifferMessage);
    QTest::newRow("the built-in one") << "649"
                                      << "649" << QString::fromUtf8(kBuiltInPasswordAgainMessage);
}

void TstLogin::builtInPasswordChanged() {
    QFETCH(QString, password);
    QFETCH(QString, repeated);
    QFETCH(QString, message);
    TestDb db;
    auto tdm = db.connect();
    tdm->unitOfWork([](UnitOfWork& uow) { user(uow, 2, "Кассир", "kassa", "k"); });
    // builtInPassword is set only for a login that used the built-in password, not for an ordinary
    // user.
    QVERIFY(!logIn(*tdm, "kassa", "k").builtInPassword);
    const LoginResult admin = logIn(*tdm, "admin", "649");
    QVERIFY(admin.builtInPassword);

    QCOMPARE(changeOwnPassword(*tdm, admin.userKod, password, repeated).message, message);
    // An empty message means the change went through: the old password stops working and the
    // default-admin offer disappears.
    const bool changed = message.isEmpty();
    QCOMPARE(logIn(*tdm, "admin", "649").good, !changed);
    QCOMPARE(defaultAdminOffered(*tdm), !changed);
    if (changed)
        QVERIFY(logIn(*tdm, "admin", password).good);
    QVERIFY(logIn(*tdm, "kassa", "k").good);  // nobody else's password changes
}

void TstLogin::menuRights_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<Right>("right");

    QTest::newRow("payment report") << "actPaymentReport" << Right::OO;
    QTest::newRow("meter report") << "actMeterReport" << Right::OS;
    QTest::newRow("organisation") << "actOrgDetails" << Right::SOS;
    QTest::newRow("prices") << "actPrices" << Right::SC;
    QTest::newRow("SPR_VP") << "actDirSprVp" << Right::SVP;
    QTest::newRow("SPR_L") << "actDirSprL" << Right::SL;
    QTest::newRow("SPR_VS") << "actDirSprVs" << Right::SVS;
    QTest::newRow("SPR_NV") << "actDirSprNv" << Right::SNV;
    QTest::newRow("users") << "actUsers" << Right::SP;
    QTest::newRow("settings") << "actSettings" << Right::NAS;
    QTest::newRow("import XLS") << "actImportXls" << Right::ZG;
}

// Each item follows its own right and no other.
void TstLogin::menuRights() {
    QFETCH(QString, action);
    QFETCH(Right, right);

    // Levels 0, 1 and 2 for the tested right, with every other right all at 2 or all at 0, so only
    // the tested right decides; view level 1 is enough.
    for (int level : {0, 1, 2}) {
        Prv othersFull = allRights(2);
        Prv othersNone = allRights(0);
        othersFull.setLevel(right, level);
        othersNone.setLevel(right, level);
        QCOMPARE(menuItemAllowed(othersFull, action), level >= 1);
        QCOMPARE(menuItemAllowed(othersNone, action), level >= 1);
    }
}

void TstLogin::itemsOpenToEveryone() {
    const Prv none = allRights(0);
    for (const MenuDef& menu : mainMenu()) {
        for (const MenuItemDef& item : menu.items) {
            if (item.isSeparator())
                continue;
            // Global scope is needed because inside this class the name menuRights means the test
            // slot.
            const bool guarded = std::any_of(
                ::menuRights().begin(), ::menuRights().end(),
                [&](const MenuRightDef& r) { return !qstrcmp(r.objectName, item.objectName); });
            // With no rights, an item is allowed exactly when no rights entry names it; the item
            // text labels a failure.
            QVERIFY2(menuItemAllowed(none, item.objectName) == !guarded, item.text);
        }
    }
    QVERIFY(!cashTabVisible(none));
    Prv viewer = none;
    // View level on ZK alone is enough to show the cash tab.
    viewer.ZK = 1;
    QVERIFY(cashTabVisible(viewer));
}

void TstLogin::guardedCommandRefusedBelowItsLevel() {
    ScriptedPrompter prompter;
    Prv p = allRights(0);
    p.ZK = 1;
    p.ZG = 1;
    // ZK at 1 is below its edit level, so the command is refused with one message.
    QVERIFY(!requireRight(p, Right::ZK, editLevel(Right::ZK), prompter));
    QCOMPARE(prompter.texts(), QStringList{"Недостаточно прав для совершения данной операции!"});

    prompter.clear();
    // The same level meets view level, and ZG's edit level is met at 1; neither check shows a
    // message.
    QVERIFY(requireRight(p, Right::ZK, kLevelView, prompter));
    QVERIFY(requireRight(p, Right::ZG, editLevel(Right::ZG), prompter));
    QVERIFY(prompter.shown().isEmpty());
}

QTEST_GUILESS_MAIN(TstLogin)
#include "tst_login.moc"
