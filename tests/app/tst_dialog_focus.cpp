/*
 * Opens each of the program's dialogs on a small seeded database and checks where the keyboard
 * focus lands once the window becomes active. Each data row carries a factory that builds one
 * dialog from an Office session, together with the caption expected on the focused box. The test
 * shows the dialog, waits for it to become active and reads the focus widget. It rejects buttons
 * and tab bars and compares the caption when one is given. With KORVEL_SHOTS set, it also saves a
 * picture of every dialog as it opens.
 */
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>
#include <functional>
#include <memory>
#include "admin/tsettings.h"
#include "admin/tuser.h"
#include "admin/user_directory.h"
#include "app/tlogin.h"
#include "app/tpassword.h"
#include "billing/charge_commands.h"
#include "billing/payment_commands.h"
#include "billing/tfmdelnachisl.h"
#include "billing/tnach.h"
#include "billing/toplatchv.h"
#include "card/car_commands.h"
#include "card/card_access.h"
#include "card/owner_commands.h"
#include "card/pass_commands.h"
#include "card/tavto.h"
#include "card/tgarmain.h"
#include "card/tprop.h"
#include "card/tvlad.h"
#include "cash/cash_commands.h"
#include "cash/tkassa.h"
#include "cash/tmeter_report.h"
#include "cash/tpayment_report.h"
#include "documents/tper.h"
#include "documents/transfer_commands.h"
#include "meters/reading_commands.h"
#include "meters/resource_payment.h"
#include "meters/toplatpok.h"
#include "meters/tpokazan.h"
#include "reference/tmdat.h"
#include "reference/tsprcen.h"
#include "sheets/tgarinfo.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// Every dialog of the program opens with the focus in the box one types into first, never
// on a button: digits typed at once are not lost.
class TstDialogFocus : public QObject {
    Q_OBJECT
  private slots:
    // A Russian default locale makes the dialogs format amounts and dates the same way on any test
    // machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void opensInFirstInput_data();
    void opensInFirstInput();
};

namespace {

// Session with edit-level rights on twelve rights and one garage, key 1, holding an owner, a pass
// and a charge row: enough data for every factory below to open its dialog.
struct Office : TestSession {
    Office() {
        for (Right r : {Right::ZG, Right::ZK, Right::OO, Right::OS, Right::SOS, Right::SC,
                        Right::SVP, Right::SL, Right::SVS, Right::SNV, Right::SP, Right::NAS})
            prv().setLevel(r, editLevel(r));
        // Selects garage 1 as the session's current garage, matching the rows inserted below.
        session.kodGar = 1;
        dm().unitOfWork([](UnitOfWork& uow) {
            garage(uow, 1, "57", 57);
            owner(uow, 1, 1, QStringLiteral("Фёдоров Пётр Ильич"), 1);
            pass(uow, 1, 1, QStringLiteral("0001"), 1);
            charge(uow, 10, 1, 1000);
        });
    }
};

using Make = std::function<std::unique_ptr<QDialog>(Office&)>;

// Unwraps a command's result; a failure stops the whole run with its message, since no dialog
// could be built to test.
template <class T>
T must(Result<T> r) {
    if (!r)
        qFatal("not opened: %s", qPrintable(r.outcome.message));
    return std::move(*r);
}

}  // namespace

// Lets the factory type be a data-table column.
Q_DECLARE_METATYPE(Make)

void TstDialogFocus::opensInFirstInput_data() {
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("input");  // the caption (accessible name) of the focused box
    // Adds a row with its factory; an empty caption means only that the focus must not sit on a
    // button or tab bar.
    const auto row = [](const char* name, const char* input, Make make) {
        QTest::newRow(name) << make << QString::fromUtf8(input);
    };
    row("dues payment", "Сумма", [](Office& o) {
        return std::make_unique<TOplatCHV>(o.session, 10, must(proposePayment(o.session, 10)));
    });
    row("resource payment", "Сумма", [](Office& o) {
        return std::make_unique<TOplatPok>(o.session, 2, must(newResourcePayment(o.session, 2)));
    });
    row("reading", "Новое пок-е", [](Office& o) {
        return std::make_unique<TPokazan>(o.session, 2, must(newReading(o.session, 2)));
    });
    row("charge", "Сумма",
        [](Office& o) { return std::make_unique<TNach>(o.session, must(newCharge(o.session))); });
    row("cash operation", "Сумма", [](Office& o) {
        return std::make_unique<TKassa>(o.session, must(newCashOperation(o.session)));
    });
    row("owner", "ФИО", [](Office& o) {
        return std::make_unique<TVlad>(o.session, must(newOwner(o.session, GarageState::Saved)));
    });
    row("pass", "№ пропуска", [](Office& o) {
        return std::make_unique<TProp>(o.session, must(newPass(o.session, GarageState::Saved, 1)));
    });
    row("car", "Гос. №", [](Office& o) {
        return std::make_unique<TAvto>(o.session, must(newCar(o.session, GarageState::Saved, 1)));
    });
    row("transfer", "Город", [](Office& o) {
        return std::make_unique<TPer>(o.session,
                                      must(openTransfer(o.session, GarageState::Saved, 1)));
    });
    row("garage card", "№ гаража", [](Office& o) {
        auto card = std::make_unique<TGarMain>(o.session);
        // The card is loaded with garage 1 before it is shown, so the focus is judged on a filled
        // card.
        card->openExisting(1);
        return card;
    });
    row("organisation details", "", [](Office& o) {
        auto d = std::make_unique<TMDat>(o.session);
        d->load();
        return d;
    });
    row("prices", "", [](Office& o) {
        auto d = std::make_unique<TSprCen>(o.session);
        d->load();
        return d;
    });
    row("settings", "", [](Office& o) {
        auto d = std::make_unique<TSettings>(o.session);
        d->load();
        return d;
    });
    row("user", "", [](Office& o) {
        auto d = std::make_unique<TUser>(o.session);
        d->load(std::nullopt, UserInput{}, false);
        return d;
    });
    row("password", "",
        [](Office& o) { return std::make_unique<TPassword>(o.dm(), o.prompter, 1); });
    row("login", "", [](Office& o) {
        auto d = std::make_unique<TLogin>(o.dm(), o.prompter);
        d->prefill(true);
        return d;
    });
    row("garage information", "", [](Office& o) { return std::make_unique<TGarInfo>(o.session); });
    row("charge deletion", "",
        [](Office& o) { return std::make_unique<TfmDelNachisl>(o.session); });
    row("payment report", "",
        [](Office& o) { return std::make_unique<TPaymentReport>(o.session); });
    row("meter report", "", [](Office& o) { return std::make_unique<TMeterReport>(o.session); });
}

void TstDialogFocus::opensInFirstInput() {
    QFETCH(Make, make);
    QFETCH(QString, input);
    // A fresh Office per row keeps one dialog's saves from changing what the next one opens with.
    Office o;
    std::unique_ptr<QDialog> dialog = make(o);
    dialog->show();
    dialog->activateWindow();  // a desktop's window manager does so
    // QApplication::focusWidget is only set once the window is active, so waiting here avoids
    // reading a null focus.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    // The accessible name is the caption used in the table; a widget without one is named by its
    // object name in the log and the failure text.
    const QString name =
        focused->accessibleName().isEmpty() ? focused->objectName() : focused->accessibleName();
    qInfo().noquote() << "focus:" << focused->metaObject()->className() << name;
    // Fails with the focused widget's name when the focus rests on a button or a tab bar.
    QVERIFY2(!qobject_cast<QPushButton*>(focused) && !qobject_cast<QTabBar*>(focused),
             qPrintable(name));
    if (!input.isEmpty())
        QCOMPARE(name, input);
    // With KORVEL_SHOTS set to a folder, the dialog as it opens goes there.
    const QString folder = qEnvironmentVariable("KORVEL_SHOTS");
    if (!folder.isEmpty())
        dialog->grab().save(
            folder +
            QStringLiteral("/focus-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));
    dialog->close();
}

QTEST_MAIN(TstDialogFocus)
#include "tst_dialog_focus.moc"
