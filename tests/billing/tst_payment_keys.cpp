#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>
#include "app/saved_file_line.h"
#include "app/tlogin.h"
#include "app/tmain.h"
#include "billing/dues_page.h"
#include "billing/payment_commands.h"
#include "billing/toplatchv.h"
#include "card/card_access.h"
#include "card/tgarmain.h"
#include "tests/documents/document_files.h"
#include "tests/support/key_script.h"
#include "tests/support/main_window_seams.h"
#include "tests/support/rows.h"
#include "tests/support/test_db.h"
#include "ui/tone_grid.h"

using namespace fixture;

// A cashier's dues payment from the register, keyboard only: the garage number, its card,
// the dues tab, the payment of the oldest debt and its receipt order, counted in the
// actions a person makes.
class TstPaymentKeys : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void duesPaymentWithReceiptInEightActions();
};

namespace {

// Garage 57: a paid charge of 2023, January 2024 with 400 of 1000 paid, February 2024
// unpaid. Garages 5 and 157 are there so that the number has to match exactly.
void cooperative(const TestDb& db) {
    const std::unique_ptr<TDM> dm = db.connect();
    dm->unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "57", 57);
        garage(uow, 2, "5", 5);
        garage(uow, 3, "157", 157);
        owner(uow, 1, 1, QStringLiteral("Фёдоров Пётр Ильич"), 1);
        const std::pair<int, QDate> charges[] = {
            {10, QDate(2023, 12, 15)}, {11, QDate(2024, 1, 15)}, {12, QDate(2024, 2, 15)}};
        for (const auto& [kod, srok] : charges) {
            charge(uow, kod, 1, 1000);
            amend(uow, "NACHISL", kod,
                  {{"NAZN", QStringLiteral("Членский взнос")},
                   {"SROK", QDateTime(srok, QTime(0, 0))}});
        }
        duesPayment(uow, 100, 1, 10, 1000);
        duesPayment(uow, 101, 1, 11, 400);
    });
}

template <class T>
T* modal() {
    return qobject_cast<T*>(QApplication::activeModalWidget());
}

// With KORVEL_SHOTS set to a folder, the window as it looks goes there as keys-<name>.png.
void shot(QWidget* window, const char* name) {
    const QString folder = qEnvironmentVariable("KORVEL_SHOTS");
    if (!folder.isEmpty() && window)
        window->grab().save(folder + QStringLiteral("/keys-%1.png").arg(QLatin1String(name)));
}

bool focusedIs(const char* objectName) {
    const QWidget* w = KeyScript::focused();
    return w && w->objectName() == QLatin1String(objectName);
}

// The charge under the cursor of the open card's dues tab.
std::optional<int> focusedCharge() {
    auto* card = modal<TGarMain>();
    auto* page = card ? card->findChild<DuesPage*>() : nullptr;
    return page ? page->focusedCharge() : std::nullopt;
}

}  // namespace

void TstPaymentKeys::duesPaymentWithReceiptInEightActions() {
    TestDb db;
    cooperative(db);
    MainWindowSeams f;
    installTemplates(f.dir());
    f.folder.writeConnection(db.path());
    f.clock.set(QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    TMain w(f.tdm, f.prompter, f.shell, f.clock, f.dir());
    w.resize(1366, 740);
    // Logging in is not part of the path: admin / 649 is offered, Enter logs in.
    KeyScript login;
    login.when("the login dialog", [] { return modal<TLogin>() != nullptr; }).press(Qt::Key_Return);
    f.prompter.answers << false;  // "Позже": the built-in password stays
    w.show();
    QVERIFY2(login.run(), qPrintable(login.stuckAt()));
    QTRY_VERIFY_WITH_TIMEOUT(w.startupFinished(), 30000);
    const int numpp = f.tdm.sett().value("NUMP").toInt();

    auto count = [&](const char* sql) { return f.tdm.scalar(QString::fromUtf8(sql)).toInt(); };
    auto* summa = static_cast<QLineEdit*>(nullptr);
    std::optional<int> firstCharge;
    std::optional<int> secondCharge;
    int secondTab = -1;
    int path = 0;  // the actions of the payment with its receipt

    KeyScript keys;
    keys.when("the cursor in «№ гаража»", [] { return focusedIs("edNumGar"); })
        .type("57")
        .press(Qt::Key_Return)
        .when("the card of garage 57", [] { return modal<TGarMain>() != nullptr; })
        .press(Qt::Key_Tab, Qt::ControlModifier)
        .when("the oldest unpaid charge focused", [] { return focusedIs("gridCharges"); })
        .check([&] {
            firstCharge = focusedCharge();
            shot(modal<TGarMain>(), "card-dues");
        })
        .press(Qt::Key_Insert)
        .when("the payment dialog, its amount selected",
              [&] {
                  auto* dialog = modal<TOplatCHV>();
                  summa = dialog ? dialog->findChild<QLineEdit*>("edSumma") : nullptr;
                  return summa && KeyScript::focused() == summa &&
                         summa->selectedText() == summa->text();
              })
        .check([] { shot(modal<TOplatCHV>(), "payment"); })
        .type("600")
        .press(Qt::Key_Return, Qt::ControlModifier)
        .answer("Enter: «Вы не указали номер квитанции…» — ОК")
        .when("back on the card", [] { return modal<TGarMain>() != nullptr; })
        .check([&] { path = keys.actions(); });
    f.prompter.answers << true;  // the cash question, answered by the Enter counted above
    // Not part of the path: the card closed, and the next garage's number typed over the last
    // one opens its card on the dues tab straight away.
    keys.press(Qt::Key_Escape)
        .when("the cursor back in «№ гаража»", [] { return focusedIs("edNumGar"); })
        .type("57")
        .press(Qt::Key_Return)
        .when("the card again, on the dues tab", [] { return focusedIs("gridCharges"); })
        .check([&] {
            secondTab = modal<TGarMain>()->tabs()->currentIndex();
            secondCharge = focusedCharge();
        })
        .press(Qt::Key_Escape);
    const bool ran = keys.run();
    QVERIFY2(ran, qPrintable("stopped at: " + keys.stuckAt()));
    qInfo().noquote() << "keys:" << keys.log().mid(0, path).join(", ");

    QVERIFY2(path > 0 && path <= 8, qPrintable(QString::number(path)));
    QCOMPARE(firstCharge, std::optional<int>(11));
    // A cash payment of 600 on January's charge, with the running number.
    QCOMPARE(count("select count(*) from PLATEZ"), 3);
    QCOMPARE(f.tdm
                 .scalar("select count(*) from PLATEZ where KOD_NACH=11 and SUMMA=600 and "
                         "BEZNAL=0 and TIPOPER=1 and NUMPP=:N",
                         {{"N", numpp}})
                 .toInt(),
             1);
    // The receipt order of that payment, saved and opened, named for the status bar.
    QCOMPARE(f.shell.opened.size(), 1);
    const QString receipt = f.shell.opened.first();
    QVERIFY2(QFileInfo(receipt).fileName().startsWith(QStringLiteral("KO_%1_").arg(numpp)),
             qPrintable(receipt));
    QVERIFY(savedText(receipt).contains(QStringLiteral("600")));
    QCOMPARE(f.prompter.shown().last().kind, ScriptedPrompter::Kind::Saved);
    QCOMPARE(QFileInfo(f.prompter.lastText()), QFileInfo(receipt));
    QCOMPARE(f.prompter.unansweredQuestions(), 0);
    // January is paid now: February is the oldest debt.
    QCOMPARE(secondTab, int(TabDues));
    QCOMPARE(secondCharge, std::optional<int>(12));
    w.showSavedFile(receipt);  // what the program's own prompter does with the saved file
    QTRY_VERIFY(w.savedFileLine()->isVisible());
    QTest::qWait(50);
    shot(&w, "main-saved");
}

QTEST_MAIN(TstPaymentKeys)
#include "tst_payment_keys.moc"
