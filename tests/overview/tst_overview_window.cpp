#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>
#include "app/main_menu.h"
#include "app/style.h"
#include "data/row_set_model.h"
#include "data/unit_of_work.h"
#include "overview/overview_sheet.h"
#include "overview/toverview.h"
#include "sheets/sheet.h"
#include "tests/support/overview_coop.h"
#include "tests/support/rows.h"
#include "ui/date_box.h"
#include "ui/tone_grid.h"

using namespace fixture;

// The window "Сводка" as the treasurer uses it: it opens on the last twelve months, reads
// the choice again on "Обновить", opens a debtor's card, saves and prints.
class TstOverviewWindow : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void opensOnTheLastTwelveMonths();
    void refreshReadsTheChoice();
    void doubleClickAsksForTheCard();
    void savesTheSheetAndThePictures();
    void printsOnePage();
    void onlyForTheCashRight();
};

void TstOverviewWindow::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    applyKorvelStyle(*qApp);
}

void TstOverviewWindow::opensOnTheLastTwelveMonths() {
    OverviewCoop c;  // the test clock stands at 1 March 2024
    TOverview w(c.session);
    QVERIFY(w.load());
    QCOMPARE(w.findChild<DateBox*>("dtFrom")->date(), QDate(2023, 4, 1));
    QCOMPARE(w.findChild<DateBox*>("dtTo")->date(), QDate(2024, 3, 31));
    QVERIFY(w.findChild<QCheckBox*>("cbService1")->isChecked());
    QCOMPARE(int(w.report()->months.size()), 12);

    // The totals: a line per service chosen, then "Всего"; money as the program writes it.
    QTableWidget* totals = w.totalsTable();
    const int last = totals->rowCount() - 1;
    QCOMPARE(totals->rowCount(), int(w.report()->choice.services.size()) + 1);
    QCOMPARE(totals->item(0, 0)->text(), QString("Членские взносы"));
    QCOMPARE(totals->item(0, 1)->text(), QString("400,00"));
    QCOMPARE(totals->item(0, 2)->text(), QString("200,00"));
    QCOMPARE(totals->item(last, 0)->text(), QString("Всего"));
    QVERIFY(totals->item(last, 0)->font().bold());

    // The debtors, largest first: garage 1 alone (garage 3's noise is no debt).
    const RowSet& debtors = static_cast<RowSetModel*>(w.debtorsGrid()->model())->rowSet();
    QCOMPARE(debtors.rowCount(), 1);
    QCOMPARE(debtors.value(0, "NUMGAR").toString(), QString("1"));
}

void TstOverviewWindow::refreshReadsTheChoice() {
    OverviewCoop c;
    TOverview w(c.session);
    w.show();
    QVERIFY(w.load());
    for (int code = 2; code <= 5; ++code)
        w.findChild<QCheckBox*>(QString("cbService%1").arg(code))->setChecked(false);
    w.findChild<DateBox*>("dtFrom")->setDate(QDate(2024, 1, 15));
    w.findChild<QPushButton*>("btnRefresh")->click();
    QCOMPARE(w.report()->choice.services, QList<int>{1});
    QCOMPARE(int(w.report()->months.size()), 3);
    QCOMPARE(w.totalsTable()->rowCount(), 2);

    // No service: the message, and the overview shown stays as it was.
    w.findChild<QCheckBox*>("cbService1")->setChecked(false);
    QTest::keyClick(w.findChild<DateBox*>("dtTo"), Qt::Key_Return);  // Enter is "Обновить"
    QCOMPARE(c.prompter.lastText(), QString::fromUtf8(kOverviewNoService));
    QCOMPARE(w.report()->choice.services, QList<int>{1});
    QVERIFY(w.isVisible());

    // Tab from "Обновить" goes through the tables to the buttons, past the pictures.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.findChild<QPushButton*>("btnRefresh")->setFocus();
    QStringList visited;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited,
             (QStringList{"gridTotals", "gridDebtors", "btnSave", "btnPrint", "btnCancel"}));
}

void TstOverviewWindow::doubleClickAsksForTheCard() {
    OverviewCoop c;
    c.dm().unitOfWork([](UnitOfWork& uow) { charge(uow, 21, 2, 250); });  // garage 2 owes 50
    TOverview w(c.session);
    QVERIFY(w.load());
    QSignalSpy asked(&w, &TOverview::garageCardRequested);
    // Garage 2 is second: a payment taken in its card, then the overview read again.
    QObject::connect(&w, &TOverview::garageCardRequested, [&](int kod) {
        c.dm().unitOfWork([kod](UnitOfWork& uow) { duesPayment(uow, 500, kod, 21, 10); });
    });
    w.debtorsGrid()->focusRow(1);
    emit w.debtorsGrid()->doubleClicked(w.debtorsGrid()->model()->index(1, 0));
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.first().value(0).toInt(), 2);
    const RowSet& debtors = static_cast<RowSetModel*>(w.debtorsGrid()->model())->rowSet();
    QCOMPARE(debtors.value(1, "DEBT").toDouble(), 40.0);
    QCOMPARE(w.debtorsGrid()->focusedRow(), 1);  // the cursor stays on the garage
}

void TstOverviewWindow::savesTheSheetAndThePictures() {
    OverviewCoop c;
    TOverview w(c.session);
    QVERIFY(w.load());
    w.findChild<QPushButton*>("btnSave")->click();
    QCOMPARE(c.shell.opened.size(), 1);
    const QFileInfo sheet(c.shell.opened.first());
    QVERIFY(sheet.fileName().startsWith("Сводка "));
    QVERIFY(sheet.exists());
    const QStringList pictures = sheet.dir().entryList({"*.png"});
    QCOMPARE(pictures.size(), 2);
    for (const QString& name : pictures) {
        QVERIFY2(name.startsWith(sheet.completeBaseName() + " - "), qPrintable(name));
        QImage image(sheet.dir().filePath(name));
        QCOMPARE(image.size(), QSize(1600, 900));
    }

    // The sheet's tables: the totals' last line is their sum, a line per month, the debtors.
    const Sheet s = overviewSheet(*w.report());
    QCOMPARE(s.cell(2, 1), QString("Сводка за апрель 2023 - март 2024"));
    QCOMPARE(s.cell(4, 1), QString("Долги и переплаты на 01.03.2024"));
    const int totalRow = 6 + int(w.report()->choice.services.size());
    QCOMPARE(s.cell(totalRow, 1), QString("Всего"));
    double owed = 0;
    for (const ServiceTotals& t : w.report()->totals.services)
        owed += t.owed;
    QCOMPARE(*s.number(totalRow, 2), owed);
    QCOMPARE(s.cell(totalRow + 2, 1), QString("По месяцам"));
    QCOMPARE(s.cell(totalRow + 4, 1), QString("апр 2023"));
    QCOMPARE(s.cell(totalRow + 4 + 12 + 1, 1), QString("Наибольшие долги"));
    QCOMPARE(s.cell(totalRow + 4 + 12 + 3, 1), QString("1"));

    // A folder that cannot be written: the message, and no picture left behind.
    c.shell.opened.clear();
    QVERIFY(sheet.dir().removeRecursively());
    QFile blocker(sheet.absolutePath());
    QVERIFY(blocker.open(QIODevice::WriteOnly));  // a file where Export/ should be
    blocker.close();
    const Outcome failed = saveOverview(c.session, *w.report(), {{"поступления", "png"}});
    QCOMPARE(failed.message, QString("Ошибка создания отчёта!"));
    QVERIFY(c.shell.opened.isEmpty());

    c.prv().ZK = 0;
    QCOMPARE(saveOverview(c.session, *w.report(), {}).message, QString::fromUtf8(kNoRightsMessage));
}

void TstOverviewWindow::printsOnePage() {
    OverviewCoop c;
    TOverview w(c.session);
    QVERIFY(w.load());
    const QString pdf = c.folder.filePath("overview.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QVERIFY(w.printTo(printer));
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(
        bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "),
        1);
}

void TstOverviewWindow::onlyForTheCashRight() {
    Prv prv;
    QVERIFY(!menuItemAllowed(prv, "actOverview"));
    prv.ZK = kLevelView;
    QVERIFY(menuItemAllowed(prv, "actOverview"));
}

QTEST_MAIN(TstOverviewWindow)
#include "tst_overview_window.moc"
