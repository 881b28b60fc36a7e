/*
 * Drives the settings logic against a fresh TestSession per case. It checks standardAreaText and
 * checkStandardArea on their own, and it checks saveSettings for the rights level, each numeric
 * field, the stored SETT row and the Connection file written beside it. It also checks how
 * openSettings reads that file back. Several cases open a second connection to the same database
 * to change or hold the settings row while a save runs. The last two cases work the real widgets
 * by object name, and one ties the dialog to a register tab through followServiceFlags, so closing
 * the dialog re-applies the debt columns.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>
#include <thread>
#include "admin/install_admin.h"
#include "admin/program_settings.h"
#include "admin/tsettings.h"
#include "core/rights.h"
#include "data/config/connection_file.h"
#include "register/register_columns.h"
#include "register/tregistertab.h"
#include "tests/support/file_bytes.h"
#include "tests/support/test_session.h"
#include "ui/tone_grid.h"

// The settings dialog: the standard garage's area check, what "Принять" saves and refuses,
// the connection file it writes, and the register's debt columns following the flags.
class TstProgramSettings : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void standardArea_data();
    void standardArea();
    void everyNumberRequired_data();
    void everyNumberRequired();
    void savesRowAndConnectionFile();
    void connectionModeRead_data();
    void connectionModeRead();
    void unwritableFileKeepsSavedRow();
    void runningNumberOfOtherCopiesKept();
    void waitsForAPaymentsNumber();
    void viewerIsRefused();
    void areaWarningInDialog();
    void heatingOffHidesItsColumnAtOnce();
};

namespace {

// Builds a form that passes every check. Each of the six numeric edits holds a readable number
// with a comma decimal, 6 by 4 matches the area 24, and nump equals loadedNump, so the running
// number counts as not typed. The address and path carry surrounding blanks, and
// savesRowAndConnectionFile expects them trimmed in the file and in the reopened form.
SettingsForm filled() {
    SettingsForm f;
    f.nump = 57;
    f.loadedNump = 57;
    // Five service flags. After a save the row is read for E_ACT, HV_ACT and O_ACT, and the
    // reopened form must return this same array.
    f.services = {true, true, false, true, false};
    f.sdlin = "6";
    f.sshir = "4";
    f.svys = "2,5";
    f.splos = "24";
    f.vznosm = "100";
    f.vznosp = "2400";
    f.network = true;
    f.ipadr = " 10.0.0.2 ";
    f.basePath = "D:\\DB\\DATA.FDB ";
    return f;
}

// An empty result stands for "no file written", which the refused-save cases expect.
QByteArray connectionBytes(const TestSession& s) {
    return readFile(s.session.trueCurrentDir + "Connection");
}

}  // namespace

void TstProgramSettings::initTestCase() {
    // With the Russian locale as default, the comma is the decimal separator, so "2,5" reads as
    // 2.5 and "6,5" is accepted, as the data rows assume.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TstProgramSettings::standardArea_data() {
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("area");     // typed after the product was filled in
    QTest::addColumn<QString>("product");  // what length and width put into the area
    QTest::addColumn<int>("check");
    // 6 times 4 is 24 and the typed area equals it, so the warning stays hidden.
    QTest::newRow("6 x 4 = 24") << "6"
                                << "4"
                                << "24"
                                << "24" << int(AreaCheck::Hide);
    // The product is still 24 but 25 was typed, a mismatch, so the warning shows.
    QTest::newRow("25 warns") << "6"
                              << "4"
                              << "25"
                              << "24" << int(AreaCheck::Show);
    // 6.5 times 4 is 26, and the product is written without a decimal part.
    QTest::newRow("fractions") << "6,5"
                               << "4"
                               << "26"
                               << "26" << int(AreaCheck::Hide);
    // With no width there is no product, so the text is "0", and the check answers Keep rather
    // than deciding.
    QTest::newRow("empty width keeps") << "6"
                                       << ""
                                       << "24"
                                       << "0" << int(AreaCheck::Keep);
    // A length with two commas cannot be read, so the product falls back to "0" and the check
    // reports Unreadable instead of comparing.
    QTest::newRow("unreadable") << "6,,5"
                                << "4"
                                << "26"
                                << "0" << int(AreaCheck::Unreadable);
}

void TstProgramSettings::standardArea() {
    QFETCH(QString, length);
    QFETCH(QString, width);
    QFETCH(QString, area);
    QFETCH(QString, product);
    QFETCH(int, check);
    // No session is needed, because both helpers take only the texts.
    QCOMPARE(standardAreaText(length, width), product);
    QCOMPARE(int(checkStandardArea(length, width, area)), check);
}

void TstProgramSettings::everyNumberRequired_data() {
    QTest::addColumn<int>("field");  // in the order of the dialog's six edits
    QTest::addColumn<QString>("text");
    QTest::newRow("empty height") << 2 << "";
    QTest::newRow("empty length") << 0 << "";
    // Index 3 is the area edit; a trailing second comma makes it unreadable.
    QTest::newRow("two separators") << 3 << "2,4,";
    // A word instead of digits in the last edit, index 5.
    QTest::newRow("rate not a number") << 5 << "сто";
}

void TstProgramSettings::everyNumberRequired() {
    QFETCH(int, field);
    QFETCH(QString, text);
    TestSession s;
    s.prv().NAS = kLevelEdit;
    // The row is reread before the snapshot and again before the comparison, so both sides reflect
    // what is stored.
    s.dm().reopenSett();
    const QVariantMap before = s.dm().sett();
    SettingsForm f = filled();
    // The pointers follow the dialog's order, so a data row picks its field by index.
    QString* const edits[] = {&f.sdlin, &f.sshir, &f.svys, &f.splos, &f.vznosm, &f.vznosp};
    *edits[field] = text;
    const SettingsSave r = saveSettings(s.session, f);
    // The refusal has a fixed prefix and ends with the same field name it also returns separately.
    QVERIFY(r.outcome.message.startsWith("Введены неверные значения: "));
    QVERIFY(!r.outcome.field.isEmpty());
    QVERIFY(r.outcome.message.endsWith(r.outcome.field));
    QVERIFY(!r.rowSaved);
    s.dm().reopenSett();
    // Nothing reached the database or the disk: the row reads back unchanged and no Connection
    // file exists.
    QCOMPARE(s.dm().sett(), before);
    QVERIFY(connectionBytes(s).isEmpty());
}

void TstProgramSettings::savesRowAndConnectionFile() {
    TestSession s;
    s.prv().NAS = kLevelEdit;
    SettingsForm f = filled();
    // 90 differs from loadedNump 57, so the running number counts as typed and is stored as it
    // stands.
    f.nump = 90;
    f.valuta = 3;
    const SettingsSave r = saveSettings(s.session, f);
    QVERIFY2(r.saved(), qPrintable(r.outcome.message));

    const QVariantMap sett = s.dm().sett();  // the data module's copy follows at once
    QCOMPARE(sett.value("NUMP").toInt(), 90);
    QCOMPARE(sett.value("VALUTA").toInt(), 3);
    // The form's "2,5" is stored as the number 2.5.
    QCOMPARE(sett.value("SVYS").toDouble(), 2.5);
    QCOMPARE(sett.value("SPLOS").toDouble(), 24.0);
    QCOMPARE(sett.value("E_ACT").toInt(), 1);
    QCOMPARE(sett.value("HV_ACT").toInt(), 0);
    QCOMPARE(sett.value("O_ACT").toInt(), 0);

    // Three comment lines, then mode, address and path, in windows-1251 with CRLF endings.
    // network=true writes "server", and the blanks around the address and path are gone.
    const QByteArray expected = QStringEncoder("windows-1251")(QStringLiteral(
        "//4я строка - версия программы: local или server (локальная или сетевая)\r\n"
        "//5я строка - IP адрес сервера (локально - 127.0.0.1)\r\n"
        "//6я строка - Путь до файла базы .FDB (LocalPath - файл в папке с программой)\r\n"
        "server\r\n10.0.0.2\r\nD:\\DB\\DATA.FDB\r\n"));
    QCOMPARE(connectionBytes(s), expected);

    // Opened again, the dialog shows what was saved.
    const Result<SettingsForm> shown = openSettings(s.session, {});
    QVERIFY(shown.ok());
    QVERIFY(shown->network);
    QCOMPARE(shown->ipadr, QString("10.0.0.2"));
    QCOMPARE(shown->basePath, QString("D:\\DB\\DATA.FDB"));
    QCOMPARE(shown->svys, QString("2,5"));
    QCOMPARE(shown->services, (std::array<bool, 5>{true, true, false, true, false}));
}

void TstProgramSettings::connectionModeRead_data() {
    QTest::addColumn<QString>("line4");
    QTest::addColumn<bool>("network");
    QTest::newRow("local") << "local" << false;
    QTest::newRow("LOCAL") << "LOCAL" << false;
    QTest::newRow("server") << "server" << true;
    // The mode line is trimmed and compared without regard to case.
    QTest::newRow("Server with blanks") << " Server " << true;
    // Any other word reads as local.
    QTest::newRow("anything else") << "сеть" << false;
}

void TstProgramSettings::connectionModeRead() {
    QFETCH(QString, line4);
    QFETCH(bool, network);
    TestSession s;
    QVERIFY(
        writeConnectionFile(s.session.trueCurrentDir, line4, "127.0.0.1", " LocalPath").isEmpty());
    SettingsForm previous;
    // The marker address shows whether a value came from the file or from the previous form.
    previous.ipadr = "старый";
    const Result<SettingsForm> shown = openSettings(s.session, previous);
    QVERIFY(shown.ok());
    QCOMPARE(shown->network, network);
    QCOMPARE(shown->basePath, QString(" LocalPath"));  // unchanged, blanks and all

    // Without the file the tab keeps what it showed before.
    QVERIFY(QFile::remove(s.session.trueCurrentDir + "Connection"));
    const Result<SettingsForm> kept = openSettings(s.session, previous);
    QCOMPARE(kept->ipadr, QString("старый"));
}

// The file comes after the row: when it cannot be written the row keeps the new values
// and the old file stays.
void TstProgramSettings::unwritableFileKeepsSavedRow() {
    TestSession s;
    s.prv().NAS = kLevelEdit;
    QVERIFY(QDir(s.session.trueCurrentDir).mkdir("Connection"));  // in the file's way
    SettingsForm f = filled();
    f.nump = 321;
    // The row is committed before the file is tried. The save therefore reports the bad-settings
    // message while rowSaved is true.
    const SettingsSave r = saveSettings(s.session, f);
    QVERIFY(r.rowSaved);
    QVERIFY(r.outcome.message.startsWith(QString::fromUtf8(kBadSettingsMessage)));
    s.dm().reopenSett();
    QCOMPARE(s.dm().sett().value("NUMP").toInt(), 321);
}

// Payments taken by another copy while the dialog was open keep their numbers.
void TstProgramSettings::runningNumberOfOtherCopiesKept() {
    TestSession s;
    s.prv().NAS = kLevelEdit;
    // The dialog's copy of NUMP is taken here. The other connection then advances the stored value
    // by 5 and commits, as a payment would.
    const Result<SettingsForm> opened = openSettings(s.session, {});
    QVERIFY(opened.ok());
    auto other = s.db.connect();
    other->unitOfWork(
        [](UnitOfWork& uow) { uow.exec("update SETT set NUMP = NUMP + 5 where KOD = 1"); });
    const int advanced = opened->nump + 5;

    SettingsForm f = *opened;
    // All six numeric edits get "1", so validation passes. nump still equals loadedNump, so the
    // save leaves NUMP at the advanced value instead of writing back the stale one.
    f.sdlin = f.sshir = f.svys = f.splos = f.vznosm = f.vznosp = "1";
    QVERIFY(saveSettings(s.session, f).saved());
    QCOMPARE(s.dm().sett().value("NUMP").toInt(), advanced);

    f.nump = 5000;  // typed by the person: that one counts
    // Now nump differs from loadedNump, so the typed value overwrites.
    QVERIFY(saveSettings(s.session, f).saved());
    QCOMPARE(s.dm().sett().value("NUMP").toInt(), 5000);
}

// Another copy's payment holds the settings row while it takes its running number; the save
// waits for that payment's commit instead of failing on the lock.
void TstProgramSettings::waitsForAPaymentsNumber() {
    TestSession s;
    s.prv().NAS = kLevelEdit;
    auto other = s.db.connect();
    // The update stays uncommitted inside this unit of work, so row KOD=1 stays held by the other
    // connection.
    auto payment = std::make_unique<UnitOfWork>(other->attachment());
    payment->exec("update SETT set NUMP = NUMP + 1 where KOD = 1");
    // The commit comes 300 ms later on another thread, and that thread then destroys the unit of
    // work, while saveSettings on this thread waits on the row.
    std::thread commits([&] {
        QThread::msleep(300);
        payment->transaction().commit();
        payment.reset();
    });
    SettingsForm f = filled();
    f.nump = f.loadedNump;  // not typed: the payment's number stays
    const SettingsSave r = saveSettings(s.session, f);
    // The join comes before the checks, so the payment has finished by then.
    commits.join();
    QVERIFY2(r.saved(), qPrintable(r.outcome.message));
    QCOMPARE(s.dm().sett().value("NUMP").toInt(), 2);  // the seed's 1, taken once
    // The form's other fields were still written after the wait.
    QCOMPARE(s.dm().sett().value("VZNOSP").toDouble(), 2400.0);
}

void TstProgramSettings::viewerIsRefused() {
    TestSession s;
    s.prv().NAS = kLevelView;
    // The rights check comes first, so neither the row nor the file is touched.
    const SettingsSave r = saveSettings(s.session, filled());
    QCOMPARE(r.outcome.message, QString::fromUtf8(kNoRightsMessage));
    QVERIFY(!r.rowSaved);
    QVERIFY(connectionBytes(s).isEmpty());
}

void TstProgramSettings::areaWarningInDialog() {
    TestSession s;
    TSettings dialog(s.session);
    QVERIFY(dialog.load());
    auto* length = dialog.findChild<QLineEdit*>("edtSdlin");
    auto* width = dialog.findChild<QLineEdit*>("edtSshir");
    auto* area = dialog.findChild<QLineEdit*>("edtSplos");
    length->setText("6");
    width->setText("4");
    // Typing the length and width fills the area with their product at once.
    QCOMPARE(area->text(), QString("24"));
    QVERIFY(dialog.areaWarning()->isHidden());
    area->setText("25");
    QVERIFY(!dialog.areaWarning()->isHidden());
    QCOMPARE(dialog.areaWarning()->text(), QString("Площадь не равна Д * Ш"));
    width->setText("5");  // the product overwrites the typed area
    QCOMPARE(area->text(), QString("30"));
    QVERIFY(dialog.areaWarning()->isHidden());
}

void TstProgramSettings::heatingOffHidesItsColumnAtOnce() {
    TestSession s;
    s.prv().NAS = kLevelEdit;
    s.dm().unitOfWork([](UnitOfWork& uow) {
        uow.exec(
            "update SETT set CHV_ACT=1, E_ACT=1, HV_ACT=1, GV_ACT=1, O_ACT=1, SDLIN=6, "
            "SSHIR=4, SVYS=3, SPLOS=24, VZNOSM=1, VZNOSP=1 where KOD=1");
    });
    s.dm().reopenSett();
    TRegisterTab tab(s.session);
    tab.resize(1200, 400);
    // All five flags are on, so the heating column starts visible.
    tab.setDebtColumnsVisible(s.dm().sett());
    // The column is found by its caption rather than a fixed index; it stays -1 if no caption
    // matches.
    int heating = -1;
    const auto& columns = registerColumns();
    for (int c = 0; c < int(columns.size()); ++c)
        if (QString::fromUtf8(columns[c].caption) == "Отопл-е долг")
            heating = c;
    QVERIFY(heating >= 0);
    QVERIFY(!tab.grid()->isColumnHidden(heating));

    TSettings dialog(s.session);
    // Links the dialog's close to this tab, so that closing it applies the row's flags to the debt
    // columns.
    followServiceFlags(&dialog, &tab, s.session);
    QVERIFY(dialog.load());
    dialog.findChild<QCheckBox*>("chkO_ACT")->setChecked(false);
    // The OK button saves and accepts, and the heating column hides without reopening the tab.
    dialog.findChild<QPushButton*>("btnOk")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(tab.grid()->isColumnHidden(heating));

    // Every close re-applies the row, "Отмена" too: a flag another copy switched back on
    // shows again.
    s.dm().unitOfWork([](UnitOfWork& uow) { uow.exec("update SETT set O_ACT=1 where KOD=1"); });
    // load() rereads the row the other write changed. reject() saves nothing, yet the close
    // applies O_ACT=1, so the column shows again.
    QVERIFY(dialog.load());
    dialog.reject();
    QVERIFY(!tab.grid()->isColumnHidden(heating));
}

QTEST_MAIN(TstProgramSettings)
#include "tst_program_settings.moc"
