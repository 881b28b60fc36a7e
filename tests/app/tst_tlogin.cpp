/*
 * Tests TLogin, the login dialog, over a TestSession's data module and a prompter that records
 * what it shows. Wrong credentials put a message through the prompter and leave the dialog open;
 * right ones accept it and fill loginResult. Escape closes it without a message. The password
 * field stays masked until its show action is turned on. Each test calls prefill before using the
 * dialog, and prefill(true) puts admin / 649 in place.
 */
#include "app/tlogin.h"
#include "tests/support/test_session.h"

#include <QAction>
#include <QLineEdit>
#include <QtTest>

class TstTLogin : public QObject {
    Q_OBJECT
  private slots:
    void wrongThenRightCredentials();
    void escapeCancels();
    void passwordMaskedUntilShown();
};

void TstTLogin::wrongThenRightCredentials() {
    TestSession s;
    TLogin dlg(s.dm(), s.prompter);
    dlg.prefill(false);
    dlg.show();

    QTest::keyClicks(dlg.loginEdit(), "admin");
    QTest::keyClicks(dlg.passwordEdit(), "123");
    // The echo is masked with one star for each character typed.
    QCOMPARE(dlg.passwordEdit()->displayText(), QString("***"));
    QTest::keyClick(dlg.passwordEdit(), Qt::Key_Return);

    QCOMPARE(s.prompter.texts(), QStringList{"Неверный логин или пароль!"});
    QVERIFY(dlg.isVisible());
    QVERIFY(!dlg.good());

    dlg.passwordEdit()->clear();
    QTest::keyClicks(dlg.passwordEdit(), "649");
    // Return was used the first time and Enter now, so both keys submit the dialog.
    QTest::keyClick(dlg.passwordEdit(), Qt::Key_Enter);
    // Still one message: the right login adds none.
    QCOMPARE(s.prompter.shown().size(), 1);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(dlg.good());
    QCOMPARE(dlg.loginResult().fio, QString("Администратор"));
    QCOMPARE(dlg.loginResult().prv.ZK, 2);
}

void TstTLogin::escapeCancels() {
    TestSession s;
    TLogin dlg(s.dm(), s.prompter);
    dlg.prefill(true);
    // Both fields accept at most 15 characters.
    QVERIFY(dlg.loginEdit()->maxLength() == 15 && dlg.passwordEdit()->maxLength() == 15);
    dlg.show();

    QTest::keyClick(dlg.loginEdit(), Qt::Key_Escape);
    QVERIFY(!dlg.isVisible());
    QVERIFY(!dlg.good());
    QVERIFY(s.prompter.shown().isEmpty());
}

// Pre-filled or typed, the password shows as "*" until the person turns its toggle on; a
// new pre-fill masks it again.
void TstTLogin::passwordMaskedUntilShown() {
    TestSession s;
    TLogin dlg(s.dm(), s.prompter);
    dlg.prefill(true);
    QCOMPARE(dlg.loginEdit()->text(), QString("admin"));
    QCOMPARE(dlg.passwordEdit()->text(), QString("649"));
    QCOMPARE(dlg.passwordEdit()->displayText(), QString("***"));

    auto* show = dlg.passwordEdit()->findChild<QAction*>("actShowPassword");
    QVERIFY(show);
    QCOMPARE(show->toolTip(), QString("Показать пароль"));
    // Triggering the action checks it and shows the text plainly. A new prefill(true) masks the
    // text again and unchecks the action.
    show->trigger();
    QCOMPARE(dlg.passwordEdit()->displayText(), QString("649"));
    dlg.prefill(true);
    QCOMPARE(dlg.passwordEdit()->displayText(), QString("***"));
    QVERIFY(!show->isChecked());
}

QTEST_MAIN(TstTLogin)
#include "tst_tlogin.moc"
