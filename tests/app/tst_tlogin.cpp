#include "app/tlogin.h"
#include "data/tdm.h"
#include "tests/support/scripted_seams.h"
#include "tests/support/test_db.h"

#include <QLineEdit>
#include <QtTest>

class TstTLogin : public QObject {
    Q_OBJECT
  private slots:
    void wrongThenRightCredentials();
    void escapeCancels();
};

void TstTLogin::wrongThenRightCredentials() {
    TestDb db;
    auto tdm = db.connect();
    ScriptedPrompter prompter;
    TLogin dlg(*tdm, prompter);
    dlg.prefill(false);
    dlg.show();

    QTest::keyClicks(dlg.loginEdit(), "admin");
    QTest::keyClicks(dlg.passwordEdit(), "123");
    QCOMPARE(dlg.passwordEdit()->displayText(), QString("***"));
    QTest::keyClick(dlg.passwordEdit(), Qt::Key_Return);

    QCOMPARE(prompter.texts(), QStringList{"Неверный логин или пароль!"});
    QVERIFY(dlg.isVisible());
    QVERIFY(!dlg.good());

    dlg.passwordEdit()->clear();
    QTest::keyClicks(dlg.passwordEdit(), "649");
    QTest::keyClick(dlg.passwordEdit(), Qt::Key_Enter);
    QCOMPARE(prompter.shown().size(), 1);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(dlg.good());
    QCOMPARE(dlg.loginResult().fio, QString("Администратор"));
    QCOMPARE(dlg.loginResult().prv.ZK, 2);
}

void TstTLogin::escapeCancels() {
    TestDb db;
    auto tdm = db.connect();
    ScriptedPrompter prompter;
    TLogin dlg(*tdm, prompter);
    dlg.prefill(true);
    QCOMPARE(dlg.passwordEdit()->displayText(), QString("649"));  // plain while pre-filled
    QVERIFY(dlg.loginEdit()->maxLength() == 15 && dlg.passwordEdit()->maxLength() == 15);
    dlg.show();

    QTest::keyClick(dlg.loginEdit(), Qt::Key_Escape);
    QVERIFY(!dlg.isVisible());
    QVERIFY(!dlg.good());
    QVERIFY(prompter.shown().isEmpty());
}

QTEST_MAIN(TstTLogin)
#include "tst_tlogin.moc"
