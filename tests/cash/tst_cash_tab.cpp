/*
 * Drives the cash tab and the cash operation dialog as a person would. A Desk fixture seeds
 * February and March rows, the tab opens February, and the tests change widgets found by object
 * name, click headers and buttons, then read the model's rows, tones and total. The checks show
 * that a sort chosen on the header survives select and resetSelection, and that refresh reruns the
 * period last applied rather than the one typed. They also show that saving the dialog rewrites
 * the stored row, which the tab shows after refresh.
 */
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include "cash/cash_journal.h"
#include "cash/tcashtab.h"
#include "cash/tkassa.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"
#include "ui/date_box.h"
#include "ui/tone_grid.h"

using namespace fixture;

// The journal tab and the cash operation dialog on screen: sorting across a select, the
// period a refresh keeps, an expense turned into income.
class TstCashTab : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void sortByAmountKeptAfterSelect();
    void refreshKeepsTheAppliedPeriod();
    void expenseTurnedIntoIncome();
};

namespace {

const JournalPeriod kFebruary{QDate(2024, 2, 1), QDate(2024, 2, 29)};

// February: a cash expense of 30, a cash income of 100, a non-cash dues payment of 500;
// March: one cash income.
struct Desk : TestSession {
    Desk() {
        prv().ZK = 2;
        dm().unitOfWork([](UnitOfWork& uow) {
            garage(uow, 1, "1", 1);
            charge(uow, 10, 1, 1000);
            // The only non-cash row, so its tone stays plain.
            duesPayment(uow, 100, 1, 10, 500, QDateTime(QDate(2024, 2, 3), QTime(9, 0)));
            amend(uow, "PLATEZ", 100, {{"BEZNAL", 1}});
            cashOperation(uow, 200, -30, "Канцтовары", {},
                          QDateTime(QDate(2024, 2, 5), QTime(0, 0)));
            cashOperation(uow, 201, 100, "Ключи", {}, QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
            // The March row, listed only once a March period is applied.
            cashOperation(uow, 300, 7, "Ключи", {}, QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
        });
    }
};

// Amounts in the order the model shows them.
QList<double> amounts(const TCashTab& tab) {
    QList<double> out;
    const RowSet& rows = tab.model()->rows();
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.value(r, "SUMMA").toDouble();
    return out;
}

int toneOfRow(const TCashTab& tab, int kod) {
    const int row = tab.model()->rowOfKod(kod);
    return tab.model()->index(row, 0).data(RowSetModel::ToneRole).toInt();
}

}  // namespace

void TstCashTab::sortByAmountKeptAfterSelect() {
    Desk d;
    TCashTab tab(d.session);
    tab.openPeriod(kFebruary);
    // 5 Feb (200), 3 Feb 9:00 (100), 1 Feb (201); −30 + 500 + 100 = 570.
    QCOMPARE(amounts(tab), (QList<double>{-30, 500, 100}));  // newest first
    QCOMPARE(tab.totalText(), QString("Итоговая сумма: 570,00"));
    QCOMPARE(toneOfRow(tab, 200), -1);
    QCOMPARE(toneOfRow(tab, 201), 1);
    QCOMPARE(toneOfRow(tab, 100), 0);

    const int amount = 3;
    QCOMPARE(tab.model()->headerData(amount, Qt::Horizontal).toString(), QString("Сумма"));
    // Emitting the header signal stands in for a click; the first click sorts ascending.
    emit tab.grid()->horizontalHeader()->sectionClicked(amount);
    QCOMPARE(amounts(tab), (QList<double>{-30, 100, 500}));
    tab.findChild<QComboBox*>("cbKind")->setCurrentIndex(1);  // "Наличные поступления"
    // The cash filter drops the 500, and the ascending sort stays.
    tab.select();
    QCOMPARE(amounts(tab), (QList<double>{-30, 100}));
    emit tab.grid()->horizontalHeader()->sectionClicked(amount);
    tab.resetSelection();
    // The second click made the sort descending, and reset keeps it after the filter goes.
    QCOMPARE(amounts(tab), (QList<double>{500, 100, -30}));
    // The current row is what the commands act on, in the order shown.
    tab.grid()->focusRow(1);
    // Row 1 of 500, 100, −30 holds 100, which is KOD 201.
    QCOMPARE(tab.currentKod(), std::optional<int>(201));
}

void TstCashTab::refreshKeepsTheAppliedPeriod() {
    Desk d;
    TCashTab tab(d.session);
    tab.openPeriod(kFebruary);
    tab.findChild<DateBox*>("dtFrom")->setDate(QDate(2024, 3, 1));
    tab.findChild<DateBox*>("dtTo")->setDate(QDate(2024, 3, 31));
    // The typed March dates are not applied yet, so refresh still lists February's three rows.
    tab.refresh();
    QCOMPARE(amounts(tab).size(), 3);
    tab.select();
    QCOMPARE(amounts(tab), QList<double>{7});
    tab.findChild<DateBox*>("dtTo")->setDate(QDate(2024, 2, 1));  // "по" before "с"
    // Reset applies the boxes as typed; the reversed period empties the list instead of failing.
    tab.resetSelection();
    QCOMPARE(amounts(tab).size(), 0);
    QCOMPARE(tab.totalText(), QString("Итоговая сумма: 0,00"));
}

void TstCashTab::expenseTurnedIntoIncome() {
    Desk d;
    TCashTab tab(d.session);
    tab.openPeriod(kFebruary);
    const Result<KassaForm> form = editCashOperation(d.session, 200);
    QVERIFY(form.ok());
    TKassa dialog(d.session, *form);
    QVERIFY(!dialog.payerShown());
    // The −30 expense is edited as a positive 30.
    QCOMPARE(dialog.findChild<QLineEdit*>("edSumma")->text(), QString("30"));
    dialog.findChild<QRadioButton*>("rbIncome")->click();
    QVERIFY(dialog.payerShown());
    dialog.findChild<QLineEdit*>("edKtoopl")->setText("Сидоров");
    dialog.findChild<QPushButton*>("btnOk")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // No message was raised on saving.
    QCOMPARE(d.prompter.shown().size(), 0);

    const QVariantMap stored = d.dm().rowByKod(ds::Platez(), 200);
    // Stored positive now, with the payer typed after switching to income.
    QCOMPARE(stored.value("SUMMA").toDouble(), 30.0);
    QCOMPARE(stored.value("KTOOPL").toString(), QString("Сидоров"));
    tab.refresh();
    QCOMPARE(toneOfRow(tab, 200), 1);  // cash income: green, no longer red
}

QTEST_MAIN(TstCashTab)
#include "tst_cash_tab.moc"
