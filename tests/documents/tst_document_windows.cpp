#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include "documents/receipt_buttons.h"
#include "documents/tper.h"
#include "tests/documents/document_files.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The documents' widgets: a list's receipt button and the change-of-owner dialog.
class TstDocumentWindows : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void receiptButtonPrintsFocusedPayment();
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
            cashOperation(uow, 200, 300, "Сдача", "Петров");
        });
        session.kodGar = 1;
    }
};

}  // namespace

void TstDocumentWindows::receiptButtonPrintsFocusedPayment() {
    Windows t;
    QWidget tab;
    auto* button = new QPushButton(&tab);
    button->setObjectName("btnReceipt");
    std::optional<ReceiptRequest> focused;
    QVERIFY(wireReceiptButton(&tab, t.session, [&] { return focused; }));
    button->click();  // no payment under the cursor
    QVERIFY(t.shell.opened.isEmpty());
    QVERIFY(t.prompter.shown().isEmpty());
    focused = ReceiptRequest{200, 0, "Петров", ""};
    button->click();
    QCOMPARE(t.shell.opened.size(), 1);
    QCOMPARE(t.prompter.texts(), QStringList{"Готово"});
    QWidget bare;
    QVERIFY(!wireReceiptButton(&bare, t.session, [&] { return focused; }));
}

void TstDocumentWindows::transferAsksUnlessPrinted() {
    Windows t;
    const Result<TransferDialog> opened = openTransfer(t.session, GarageState::Saved, 1);
    QVERIFY(opened);
    TPer dialog(t.session, *opened);
    const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
    QVERIFY(std::any_of(edits.begin(), edits.end(),
                        [](QLineEdit* e) { return e->text() == "Иванов"; }));

    t.prompter.answers.enqueue(false);
    dialog.addOwner();
    QCOMPARE(t.prompter.texts(), QStringList{"Вы не распечатали договор. Всёравно закрыть окно?"});
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    // A print that fails (no price) still counts: closing asks nothing more.
    t.prompter.clear();
    dialog.findChild<QPushButton*>("btnPrintSale")->click();
    QCOMPARE(t.prompter.texts(), QStringList{"Ошибка выгрузки данных"});
    QVERIFY(dialog.printed());
    t.prompter.clear();
    dialog.addOwner();
    QCOMPARE(t.prompter.texts(), QStringList{});
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.addedKod() > 0);
    QCOMPARE(t.dm().rowByKod(ds::VldTab(), 1).value("OTV").toInt(), 0);
}

QTEST_MAIN(TstDocumentWindows)
#include "tst_document_windows.moc"
