/*
 * Drives the TChangeJournal dialog as a user would: it opens on the test clock's month, filters
 * when Enter is pressed in the garage field, tabs through its filters, asks for a garage card on a
 * double click or Enter, exports what it shows, and is finally reached from the main window's
 * menu. The Journal fixture writes four entries in one unit of work, three on 1 March and one the
 * day before, and shown() reduces the model's row set to those keys in the grid's order. The
 * window only emits garageCardRequested and exportRequested, so the tests spy on or connect to
 * those signals; the last test starts the whole TMain with its login to see the card open.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include "admin/change_journal_model.h"
#include "admin/tchange_journal.h"
#include "app/style.h"
#include "app/tlogin.h"
#include "app/tmain.h"
#include "card/tgarmain.h"
#include "sheets/change_journal_sheet.h"
#include "tests/support/journal_entries.h"
#include "tests/support/main_window_seams.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"
#include "ui/date_box.h"
#include "ui/tone_grid.h"

using namespace fixture;

// The window "Журнал изменений" as the chairman meets it: this month's entries at once, the
// filters read by Enter, the garage's card asked for by a double click, the sheet.
class TstChangeJournalWindow : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void opensOnThisMonth();
    void enterInTheGarageFieldFilters();
    void doubleClickAsksForTheCard();
    void exportsTheShownEntries();
    void cardOpensFromTheMenusJournal();
};

namespace {

// March 2024, the test clock's month: a payment of garage 12А edited, a garage since
// deleted, a price; one entry of February.
struct Journal : TestSession {
    // All four fixture keys; the last is the February entry, which only the widened period in
    // enterInTheGarageFieldFilters brings in.
    QList<qint64> mine;
    qint64 edit = 0, gone = 0, price = 0;

    Journal() {
        prv().SP = kLevelEdit;
        dm().unitOfWork([this](UnitOfWork& uow) {
            garage(uow, 1, "12А", 12);
            // edit is at 9:01, gone at 9:00:30 and price at 9:00, so the newest-first order is
            // edit, gone, price.
            const QDateTime march(QDate(2024, 3, 1), QTime(9, 0));
            edit = journalEntry(
                uow, {march.addSecs(60), "Петров П.П.", "PLATEZ", 2,
                      journalChange("SUMMA", "1000", "900") + journalChange("PRIM", "", "возврат"),
                      1, "12А"});
            // gone names garage key 2, which the fixture never creates, so asking for its card
            // gives the gone message.
            gone = journalEntry(uow, {march.addSecs(30), "Петров П.П.", "GAR", 3,
                                      journalChange("NUMGAR", "40", ""), 2, "40"});
            // price carries no garage, so a double click on it opens nothing.
            price = journalEntry(
                uow, {march, "вне программы", "SPRCEN", 2, journalChange("EE", "5.5", "6")});
            mine = {edit, gone, price,
                    journalEntry(uow, {march.addDays(-1), "Петров П.П.", "PLATEZ", 1,
                                       journalChange("SUMMA", "", "1000"), 1, "12А"})};
        });
    }

    QList<qint64> shown(const TChangeJournal& w) {
        return journalKeysAmong(w.model()->rowSet(), mine);
    }
};

}  // namespace

void TstChangeJournalWindow::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    applyKorvelStyle(*qApp);
}

void TstChangeJournalWindow::opensOnThisMonth() {
    Journal j;
    TChangeJournal w(j.session);
    // load() applies the default filter for the test clock's day, so the dates read 1 and 31 March
    // and the February entry stays out.
    QVERIFY(w.load());
    QCOMPARE(w.findChild<DateBox*>("dtFrom")->date(), QDate(2024, 3, 1));
    QCOMPARE(w.findChild<DateBox*>("dtTo")->date(), QDate(2024, 3, 31));
    QCOMPARE(j.shown(w), (QList<qint64>{j.edit, j.gone, j.price}));
    auto* users = w.findChild<QComboBox*>("cbUser");
    // The first user item is "Все", the choice of no user filter; real users follow it at indexes
    // above 0.
    QCOMPARE(users->itemText(0), QString("Все"));
    QVERIFY(users->findText("Петров П.П.") > 0);

    // The newest entry under the cursor, its changes in full below the grid.
    const int row = w.model()->rowSet().findRow("KOD", j.edit);
    // Focusing the row fills edChanges with one line per change, separated by newlines, while the
    // Changes column joins the same lines with "; ".
    w.grid()->focusRow(row);
    QCOMPARE(w.findChild<QPlainTextEdit*>("edChanges")->toPlainText(),
             QString("Сумма: 1\u202F000,00 → 900,00\nПримечание: — → возврат"));
    const QModelIndex changes = w.model()->index(row, ChangeJournalModel::Changes);
    QCOMPARE(changes.data().toString(),
             QString("Сумма: 1\u202F000,00 → 900,00; Примечание: — → возврат"));
    QCOMPARE(w.model()->index(row, ChangeJournalModel::Moment).data().toString(),
             QString("01.03.2024 09:01:00"));
    QCOMPARE(w.model()->index(row, ChangeJournalModel::What).data().toString(),
             QString("Платежи: изменено"));
}

void TstChangeJournalWindow::enterInTheGarageFieldFilters() {
    Journal j;
    TChangeJournal w(j.session);
    // The window is shown so focus and key clicks reach its widgets; Return must filter without
    // closing the dialog, as isVisible then checks.
    w.show();
    QVERIFY(w.load());
    auto* numGar = w.findChild<QLineEdit*>("edNumGar");
    numGar->setText("12а");
    numGar->setFocus();
    QTest::keyClick(numGar, Qt::Key_Return);
    // Only edit fits "12а": gone has "40", price no garage, and the February entry lies outside
    // March.
    QCOMPARE(j.shown(w), QList<qint64>{j.edit});
    QVERIFY(w.isVisible());

    // Tab goes through the filters, then to the entries.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.findChild<QWidget*>("dtFrom")->setFocus();
    QStringList visited;
    // Seven Tab presses from dtFrom pass every filter and the refresh button and end on the grid.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, (QStringList{"dtTo", "cbUser", "edNumGar", "cbKind", "cbTable", "btnRefresh",
                                   "gridJournal"}));

    // Widening the period and choosing the kind by their controls.
    w.findChild<DateBox*>("dtFrom")->setDate(QDate(2024, 2, 1));
    auto* kind = w.findChild<QComboBox*>("cbKind");
    kind->setCurrentIndex(kind->findText("Добавлено"));
    w.findChild<QPushButton*>("btnRefresh")->click();
    QCOMPARE(j.shown(w), QList<qint64>{j.mine.last()});
}

void TstChangeJournalWindow::doubleClickAsksForTheCard() {
    Journal j;
    TChangeJournal w(j.session);
    QVERIFY(w.load());
    // The signal's first argument is the garage key of the entry.
    QSignalSpy asked(&w, &TChangeJournal::garageCardRequested);
    const RowSet& rows = w.model()->rowSet();
    auto doubleClick = [&](qint64 kod) {
        const int row = rows.findRow("KOD", kod);
        w.grid()->focusRow(row);
        emit w.grid()->doubleClicked(w.model()->index(row, 0));
    };
    doubleClick(j.edit);
    QCOMPARE(asked.count(), 1);
    // 1 is edit's garage key; asking for the card shows no prompt.
    QCOMPARE(asked.takeFirst().value(0).toInt(), 1);
    QVERIFY(j.prompter.shown().isEmpty());

    // Enter on the grid does the same, and the dialog stays open.
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.grid()->setFocus();
    w.grid()->focusRow(rows.findRow("KOD", j.edit));
    // Enter on the grid emits the same signal once more without closing the dialog.
    QTest::keyClick(w.grid(), Qt::Key_Return);
    QCOMPARE(asked.count(), 1);
    asked.clear();
    QVERIFY(w.isVisible());

    doubleClick(j.price);  // no garage: nothing to open, nothing said
    QVERIFY(asked.isEmpty());
    QVERIFY(j.prompter.shown().isEmpty());

    // gone emits nothing and instead shows the message that its garage is gone.
    doubleClick(j.gone);
    QVERIFY(asked.isEmpty());
    QCOMPARE(j.prompter.lastText(), QString::fromUtf8(kJournalGarageGoneMessage));
}

void TstChangeJournalWindow::exportsTheShownEntries() {
    Journal j;
    TChangeJournal w(j.session);
    // As the program connects it: the sheets layer writes what the window hands over.
    QObject::connect(&w, &TChangeJournal::exportRequested,
                     [&](const RowSet& rows, const JournalPeriod& period) {
                         exportChangeJournal(j.session, rows, period).report(j.prompter);
                     });
    QVERIFY(w.load());
    w.findChild<QPushButton*>("btnExport")->click();
    // Exactly one file is opened, its name contains the journal's title and it exists on disk.
    QCOMPARE(j.shell.opened.size(), 1);
    QVERIFY(j.shell.opened.first().contains("Журнал изменений"));
    QVERIFY(QFile::exists(j.shell.opened.first()));
}

// The whole way in the program: "Сервис" → "Журнал изменений", a double click on an entry,
// and the garage's card opens over it as from the register.
void TstChangeJournalWindow::cardOpensFromTheMenusJournal() {
    // A separate TestDb, since TMain finds its database through the connection file written below.
    TestDb db;
    db.connect()->unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "12А", 12);
        journalEntry(uow, {QDateTime(QDate(2024, 3, 1), QTime(9, 0)), "Петров П.П.", "PLATEZ", 2,
                           journalChange("SUMMA", "1000", "900"), 1, "12А"});
    });
    MainWindowSeams f;
    f.folder.writeConnection(db.path());
    TMain w(f.tdm, f.prompter, f.shell, f.clock, f.dir());
    // Polls every 20 ms until TLogin is the active modal widget, then presses its enter button;
    // the std::function captures itself by reference to reschedule.
    std::function<void()> enter = [&enter] {
        if (auto* login = qobject_cast<TLogin*>(QApplication::activeModalWidget()))
            login->findChild<QPushButton*>("btnEnter")->click();
        else
            QTimer::singleShot(20, enter);
    };
    QTimer::singleShot(20, enter);
    // Answers No to the question about the built-in password.
    f.prompter.answers.enqueue(false);  // the built-in password: "Позже"
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(w.startupFinished(), 30000);
    QVERIFY(w.menuAction("actChangeJournal")->isEnabled());

    QString cardGarage;
    // The journal is expected as the active modal widget 50 ms after the menu action fires, so the
    // action opens it modally; the inner timer is set before the double click so it finds the
    // card's modal loop, reads the garage number field by its accessible name and rejects the
    // card, after which the journal is rejected.
    QTimer::singleShot(50, [&] {
        auto* journal = qobject_cast<TChangeJournal*>(QApplication::activeModalWidget());
        QVERIFY(journal);
        QTimer::singleShot(50, [&] {
            auto* card = qobject_cast<TGarMain*>(QApplication::activeModalWidget());
            QVERIFY(card);
            for (auto* e : card->findChildren<QLineEdit*>())
                if (e->accessibleName() == "№ гаража")
                    cardGarage = e->text();
            card->reject();
        });
        const int row = journal->model()->rowSet().findRow("PROG_USER", "Петров П.П.");
        journal->grid()->focusRow(row);
        emit journal->grid()->doubleClicked(journal->model()->index(row, 0));
        journal->reject();
    });
    w.menuAction("actChangeJournal")->trigger();
    // cardGarage is set only if the card opened for garage 12А.
    QCOMPARE(cardGarage, QString("12А"));
    w.close();
}

QTEST_MAIN(TstChangeJournalWindow)
#include "tst_change_journal_window.moc"
