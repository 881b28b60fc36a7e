/*
 * Tests the TGarInfo options dialog and runGarageImport through a TestSession whose prompter
 * answers from queued replies and file names and records every text shown. Before each test, init
 * builds a fresh session holding one garage and a SETT row with one flag off; cleanup drops the
 * session. Dialog states are read inside its own run loop through a zero timer, and the import is
 * judged by the texts shown and the GAR row count.
 */
#include <QCheckBox>
#include <QtTest>
#include "core/rights.h"
#include "sheets/garage_import_command.h"
#include "sheets/sheets_texts.h"
#include "sheets/tgarinfo.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The options dialog of the information sheets and the import command as the menu runs it.
class TstSheetWindows : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup() { s_.reset(); }
    void boxesClearedAndEnabledEachTime();
    void importAsksThenReportsEachBadLine_data();
    void importAsksThenReportsEachBadLine();

  private:
    std::unique_ptr<TestSession> s_;
};

void TstSheetWindows::init() {
    s_ = std::make_unique<TestSession>();
    s_->prv().ZG = 1;
    s_->dm().unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "1", 1);
        amend(uow, "SETT", 1,
              {{"CHV_ACT", 1}, {"E_ACT", 0}, {"HV_ACT", 1}, {"GV_ACT", 1}, {"O_ACT", 1}});
    });
    // Reopened after the amend, so the session reads the flags just written.
    s_->dm().reopenSett();
}

void TstSheetWindows::boxesClearedAndEnabledEachTime() {
    TGarInfo dialog(s_->session);
    QList<QList<bool>> enabled;
    QList<QList<bool>> checked;
    // Runs inside the dialog's loop: it records the enabled and checked state of the two boxes and
    // four meter boxes, ticks two boxes, then rejects so that run returns.
    auto look = [&] {
        QList<bool> e{dialog.passesBox()->isEnabled(), dialog.duesBox()->isEnabled()};
        QList<bool> c{dialog.passesBox()->isChecked(), dialog.duesBox()->isChecked()};
        for (int i = 0; i < 4; ++i) {
            e << dialog.meterBox(i)->isEnabled();
            c << dialog.meterBox(i)->isChecked();
        }
        enabled << e;
        checked << c;
        dialog.passesBox()->setChecked(true);
        dialog.duesBox()->setChecked(true);
        dialog.reject();
    };
    // Run once with kLevelView and once with 0: the first leaves only the first meter box
    // disabled, the second leaves only the passes box enabled.
    s_->prv().ZK = kLevelView;
    QTimer::singleShot(0, &dialog, look);
    dialog.run({1});
    s_->prv().ZK = 0;
    QTimer::singleShot(0, &dialog, look);
    dialog.run({1});
    QCOMPARE(enabled, (QList<QList<bool>>{{true, true, false, true, true, true},
                                          {true, false, false, false, false, false}}));
    // Ticks of the first showing are gone in the second.
    QCOMPARE(checked[1], (QList<bool>{false, false, false, false, false, false}));
    QVERIFY(s_->shell.opened.isEmpty());  // "Отмена" writes nothing
}

void TstSheetWindows::importAsksThenReportsEachBadLine_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("fileChosen");
    QTest::addColumn<QStringList>("shownAfterQuestion");
    QTest::addColumn<int>("garages");
    const QByteArray lines("\xEF\xBB\xBFheader\n1;1;1;;А;\nbad\n2;2;1;;Б;\n3;3\n");
    QTest::newRow("declined") << lines << QList<bool>{false} << true << QStringList{} << 1;
    QTest::newRow("no file chosen")
        << lines << QList<bool>{true} << false << QStringList{kImportChooseFile} << 1;
    QStringList many{kImportChooseFile};
    // The 15 refused lines are numbered 2 to 16; the first ten get a message each, and one more
    // message covers the remaining 5.
    for (int n = 2; n <= 11; ++n)
        many << QStringLiteral(
                    "Ошибка в даных, строка №%1. Данные из этой строки загружены не полностью.")
                    .arg(n);
    many << "Ошибки в данных ещё в 5 строках. Данные из этих строк не загружены." << kImportDone;
    // Commas where semicolons belong: every line is refused.
    QTest::newRow("a file wrong throughout")
        << QByteArray("header\n") + QByteArray("1,1,1,,А,\n").repeated(15) << QList<bool>{true}
        << true << many << 1;
    QTest::newRow("imported")
        << lines << QList<bool>{true} << true
        << QStringList{kImportChooseFile,
                       "Ошибка в даных, строка №3. Данные из этой строки загружены не полностью.",
                       "Ошибка в даных, строка №5. Данные из этой строки загружены не полностью.",
                       kImportDone}
        << 3;
}

void TstSheetWindows::importAsksThenReportsEachBadLine() {
    QFETCH(QByteArray, file);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, fileChosen);
    QFETCH(QStringList, shownAfterQuestion);
    QFETCH(int, garages);
    QTemporaryDir dir;
    const QString path = dir.filePath("g.txt");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();
    // Answers go to yes/no questions in order; an empty file name stands for the chooser being
    // closed without a file.
    for (bool a : answers)
        s_->prompter.answers.enqueue(a);
    s_->prompter.fileNames.enqueue(fileChosen ? path : QString());
    runGarageImport(nullptr, s_->session, ImportSource::Text, nullptr);
    const QStringList shown = s_->prompter.texts();
    // The first text shown is always the format question, whether the run goes on or not.
    QVERIFY(shown.value(0).startsWith("Загружаемый файл должен соответвовать формату:\n"));
    QVERIFY(shown.value(0).endsWith("\nРазделители - ';'\nПродолжаем?"));
    QCOMPARE(shown.mid(1), shownAfterQuestion);
    QCOMPARE(s_->dm().scalar("select count(*) from GAR").toInt(), garages);
}

QTEST_MAIN(TstSheetWindows)
#include "tst_sheet_windows.moc"
