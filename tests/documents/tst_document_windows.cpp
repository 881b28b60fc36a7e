/*
 * Exercises two document widgets against a TestSession whose shell and prompter record what would
 * be opened and shown. wireReceiptButton ties a named button to a source of the payment to print;
 * a meter card page wired by wireCardReceipts prints its focused payment; TPer, built from
 * openTransfer's result, asks before closing unless a print was tried. The Windows fixture gives
 * garage 1 numbered "5", its owner and one cash operation, and makes garage 1 the current one.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include "card/card_access.h"
#include "documents/receipt_buttons.h"
#include "documents/tper.h"
#include "meters/install_meters.h"
#include "meters/meter_page.h"
#include "tests/documents/document_files.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"
#include "ui/card_page.h"
#include "ui/tone_grid.h"

using namespace fixture;

// The documents' widgets: a list's receipt button and the change-of-owner dialog.
class TstDocumentWindows : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void receiptButtonPrintsFocusedPayment();
    void meterTabPrintsItsPayment();
    void transferAsksUnlessPrinted();
};

namespace {

struct Windows : TestSession {
    Windows() {
        prv().ZG = 1;
        installTemplates(session.trueCurrentDir);
        dm().unitOfWork([](UnitOfWork& uow) {
            garage(uow, 1, "5", 5);
            owner(uow, 1, 1, "Иванов", 1);
            // Cash operation kod 200 of 300, the payment the receipt button prints.
            cashOperation(uow, 200, 300, "Сдача", "Петров");
        });
        session.kodGar = 1;
    }
};

}  // namespace

void TstDocumentWindows::receiptButtonPrintsFocusedPayment() {
    Windows t;
    QWidget tab;
    // The button is found among the tab's children by its object name, btnReceipt.
    auto* button = new QPushButton(&tab);
    button->setObjectName("btnReceipt");
    std::optional<ReceiptRequest> focused;
    const auto source = [&] {
        // With nothing focused the source fails with no message, so a click prints and shows
        // nothing.
        return focused ? Result<ReceiptRequest>::of(*focused) : Result<ReceiptRequest>::failed({});
    };
    button->setEnabled(false);
    // Wiring finds the button and enables it.
    QVERIFY(wireReceiptButton(&tab, t.session, source));
    QVERIFY(button->isEnabled());
    button->click();  // no payment under the cursor
    QVERIFY(t.shell.opened.isEmpty());
    QVERIFY(t.prompter.shown().isEmpty());
    // Kod 200 with kind 0, the cash journal's kind.
    focused = ReceiptRequest{200, 0, "Петров", ""};
    button->click();
    QCOMPARE(t.shell.opened.size(), 1);
    // No box: the saved file is named for the main window's status bar.
    QCOMPARE(t.prompter.shown().size(), 1);
    QCOMPARE(t.prompter.shown().first().kind, ScriptedPrompter::Kind::Saved);
    // The prompter's text names the very file that was opened.
    QCOMPARE(QFileInfo(t.prompter.lastText()), QFileInfo(t.shell.opened.first()));
    QWidget bare;
    // A widget with no btnReceipt child is not wired.
    QVERIFY(!wireReceiptButton(&bare, t.session, source));
}

void TstDocumentWindows::meterTabPrintsItsPayment() {
    Windows t;
    t.prv().ZK = 2;
    // Payment 300: 7.5 units of type 4 for 900, the row the grid will focus.
    t.dm().unitOfWork([](UnitOfWork& uow) { resourcePayment(uow, 300, 1, 4, 7.5, 900); });
    installMeterPages();
    wireCardReceipts();
    // Builds the card page registered for type 4's tab.
    std::unique_ptr<CardPage> page(cardExtensions().pages.at(resourceTab(4))(t.session));
    page->showGarage(1);
    auto* grid = qobject_cast<MeterPage*>(page.get())->payments();
    // focusRow(0) puts the payment under the cursor, which is what the button prints.
    QVERIFY(grid->focusRow(0));
    auto* button = page->findChild<QPushButton*>("btnReceipt");
    QVERIFY(button->isEnabled());
    button->click();
    QCOMPARE(t.shell.opened.size(), 1);
    const QString text = savedText(t.shell.opened.first());
    QVERIFY2(text.contains(QStringLiteral("Основание: Оплата 7,5 ед. горячей воды / Гараж №5")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Принято от: Иванов")));
}

void TstDocumentWindows::transferAsksUnlessPrinted() {
    Windows t;
    const Result<TransferDialog> opened = openTransfer(t.session, GarageState::Saved, 1);
    QVERIFY(opened);
    TPer dialog(t.session, *opened);
    const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
    QVERIFY(std::any_of(edits.begin(), edits.end(),
                        [](QLineEdit* e) { return e->text() == "Иванов"; }));

    // The queued false answers the close question with no, leaving the dialog rejected.
    t.prompter.answers.enqueue(false);
    dialog.addOwner();
    QCOMPARE(t.prompter.texts(), QStringList{"Вы не распечатали договор. Всёравно закрыть окно?"});
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    // A print that fails (no price) still counts: closing asks nothing more.
    t.prompter.clear();
    // Fails because the sale price is empty, yet still marks the dialog printed.
    dialog.findChild<QPushButton*>("btnPrintSale")->click();
    QCOMPARE(t.prompter.texts(), QStringList{"Введены ошибочные данные: Сумма продажи"});
    QVERIFY(dialog.printed());
    t.prompter.clear();
    dialog.addOwner();
    QCOMPARE(t.prompter.texts(), QStringList{});
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.addedKod() > 0);
    // Adding the new owner cleared OTV on the former owner's VLAD row.
    QCOMPARE(t.dm().rowByKod(ds::VldTab(), 1).value("OTV").toInt(), 0);
}

QTEST_MAIN(TstDocumentWindows)
#include "tst_document_windows.moc"
