// Bulk runs the program never finished, through the main window with a person's answers: the
// next start-up asks about each (after the login), and so does the bulk command of that kind
// when it is chosen; Yes finishes the run, No closes it.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include "app/login.h"
#include "app/tlogin.h"
#include "app/tmain.h"
#include "billing/billing_texts.h"
#include "billing/charge_commands.h"
#include "documents/bank_receipts.h"
#include "meters/reading_commands.h"
#include "meters/reading_list_commands.h"
#include "tests/documents/document_files.h"
#include "tests/support/main_window_seams.h"
#include "tests/support/rows.h"
#include "tests/support/stopping_progress.h"
#include "tests/support/test_db.h"
#include "ui/register_face.h"

namespace {

constexpr int kGarages = 4;
const QDateTime kCutShort(QDate(2026, 12, 12), QTime(9, 30));
const QString kPurpose = QStringLiteral("Членский взнос 2026");

// A cooperative of four garages where a bulk charge died after the first garage, the bulk
// electricity readings after the second, a list of heating readings after the first and the
// bank receipts after the third, each left open as a power cut leaves it.
void cutShortRuns(const QString& database, const QString& programDir) {
    TDM dm;
    dm.connect(database);
    dm.reopenPrices();
    dm.unitOfWork([](UnitOfWork& uow) {
        for (int kod = 1; kod <= kGarages; ++kod)
            fixture::garage(uow, kod, QString::number(kod), kod);
    });
    ScriptedPrompter prompter;
    ScriptedDesktopShell shell;
    FixedClock clock(kCutShort);
    Session session(dm, prompter, shell, clock, programDir);
    session.prv.ZK = 2;
    const QList<int> garages{1, 2, 3, 4};
    StoppingProgress dying;
    try {
        dying.after = 1;
        ChargeInput in;
        in.amount = QStringLiteral("900");
        in.srok = QDateTime(QDate(2027, 1, 31), QTime(0, 0));
        in.nazn = kPurpose;
        acceptBulkCharge(session, in, garages, dying);
    } catch (const ProgramDied&) {
    }
    try {
        dying.after = 2;
        acceptBulkReadings(session, 2, {kCutShort.date(), QStringLiteral("15"), {}}, garages,
                           dying);
    } catch (const ProgramDied&) {
    }
    try {
        dying.after = 1;
        ReadingListInput list{5, kCutShort.date(), {}, false};
        for (int kod : garages) {
            ReadingListRow row;
            row.kodGar = kod;
            row.novpok = QString::number(100 + kod);
            list.rows << row;
        }
        acceptReadingList(session, list, dying);
    } catch (const ProgramDied&) {
    }
    try {
        dying.after = 3;
        printBankReceipts(session, garages, dying);
    } catch (const ProgramDied&) {
    }
}

// Presses "Вход" in the login dialog once it is shown.
void answerLogin() {
    QTimer::singleShot(20, [] {
        auto* dlg = qobject_cast<TLogin*>(QApplication::activeModalWidget());
        if (!dlg)
            return answerLogin();
        dlg->findChild<QPushButton*>(QStringLiteral("btnEnter"))->click();
    });
}

int count(TDM& dm, const char* sql) {
    return dm.scalar(QString::fromUtf8(sql)).toInt();
}

// Runs of kind (0: any) without the mark of their end.
int openRuns(TDM& dm, int kind = 0) {
    return dm
        .scalar(
            "select count(*) from PAKET p where (:VID = 0 or p.VID = :VID) and not exists "
            "(select 1 from PAKET_GOT e where e.KOD_PAKET = p.KOD and e.KOD_GAR = -1)",
            {{"VID", kind}})
        .toInt();
}

}  // namespace

class TstInterruptedRuns : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void askedAtTheNextStart();
    void askedWhenTheBulkChargeIsChosen_data();
    void askedWhenTheBulkChargeIsChosen();
};

void TstInterruptedRuns::askedAtTheNextStart() {
    TestDb db;
    MainWindowSeams f;
    installTemplates(f.dir());
    cutShortRuns(db.path(), f.dir());
    f.folder.writeConnection(db.path());
    f.clock.set(kCutShort.addDays(1));
    TMain w(f.tdm, f.prompter, f.shell, f.clock, f.dir());
    answerLogin();
    f.prompter.answers << false  // "Позже": the built-in password stays for now
                       << true   // the charge goes on
                       << false  // the readings are closed
                       << true   // the list goes on
                       << true;  // the receipts go on
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(w.startupFinished(), 30000);

    QStringList asked = f.prompter.texts().mid(1);
    // The resumed receipts' document is named in the status bar, after the questions.
    QCOMPARE(f.prompter.shown().last().kind, ScriptedPrompter::Kind::Saved);
    asked.removeLast();
    QCOMPARE(asked,
             (QStringList{"Начисление «Членский взнос 2026» от 12.12.2026 прервано: начислено 1 "
                          "из 4 гаражей. Продолжить для оставшихся 3?",
                          "Начисление «Электричество» от 12.12.2026 прервано: начислено 2 из 4 "
                          "гаражей. Продолжить для оставшихся 2?",
                          "Ввод показаний списком «Отопление» от 12.12.2026 прерван: внесено 1 "
                          "из 4 гаражей. Продолжить для оставшихся 3?",
                          "Вывод квитанций в банк от 12.12.2026 прерван: выведено 0 из 4 "
                          "гаражей. Продолжить для оставшихся 4?"}));
    QCOMPARE(f.prompter.unansweredQuestions(), 0);
    QCOMPARE(count(f.tdm, "select count(distinct KOD_GAR) from NACHISL"), kGarages);
    QCOMPARE(count(f.tdm, "select count(*) from NACHISL"), kGarages);
    QCOMPARE(count(f.tdm, "select count(*) from NACHISL_RES where TIPRES=2"), 2);  // as it was
    // The list went on with each garage's own reading.
    QCOMPARE(count(f.tdm, "select count(*) from NACHISL_RES where TIPRES=5 and NOVPOK=100+KOD_GAR"),
             kGarages);
    QCOMPARE(openRuns(f.tdm), 0);
    QCOMPARE(count(f.tdm, "select count(*) from PAKET"), 4);
    // The receipts went on after the charge: they show its debts.
    QCOMPARE(f.shell.opened.size(), 1);
    QVERIFY(savedText(f.shell.opened.first()).contains(kPurpose));
}

void TstInterruptedRuns::askedWhenTheBulkChargeIsChosen_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("charges");
    QTest::newRow("Да: the rest are charged") << true << kGarages;
    QTest::newRow("Нет: closed as it was") << false << 1;
}

void TstInterruptedRuns::askedWhenTheBulkChargeIsChosen() {
    QFETCH(bool, yes);
    QFETCH(int, charges);
    TestDb db;
    MainWindowSeams f;
    installTemplates(f.dir());
    cutShortRuns(db.path(), f.dir());
    f.tdm.connect(db.path());
    f.clock.set(kCutShort.addDays(1));
    TMain w(f.tdm, f.prompter, f.shell, f.clock, f.dir());
    LoginResult cashier;
    cashier.good = true;
    cashier.fio = QStringLiteral("Кассир");
    cashier.prv.ZK = 2;
    w.applyLogin(cashier);

    f.prompter.answers << yes;
    w.registerTab()
        ->findChild<QMenu*>(QStringLiteral("bulkChargeMenu"))
        ->actions()
        .value(0)
        ->trigger();
    QCOMPARE(f.prompter.texts().value(0),
             QString("Начисление «Членский взнос 2026» от 12.12.2026 прервано: начислено 1 из 4 "
                     "гаражей. Продолжить для оставшихся 3?"));
    QCOMPARE(count(f.tdm, "select count(*) from NACHISL"), charges);
    QCOMPARE(openRuns(f.tdm, 1), 0);
    // Asked once: chosen again, the command opens as usual.
    f.prompter.clear();
    w.registerTab()
        ->findChild<QMenu*>(QStringLiteral("bulkChargeMenu"))
        ->actions()
        .value(0)
        ->trigger();
    QVERIFY(!f.prompter.texts().join(u'\n').contains(QStringLiteral("прервано")));
}

QTEST_MAIN(TstInterruptedRuns)
#include "tst_interrupted_runs.moc"
