// A desktop logout, a shutdown or a closed terminal sends the program SIGTERM, SIGHUP or
// SIGINT: it must end as "Выход" ends it, within the five seconds a desktop waits before it
// kills, with exit code 0, korvel.ini written as at every exit and the database file sound.
// The program runs as a child in a program folder of its own: the real korvel at its login
// window, and this test's executable running the same program behind a login it answers
// itself, so that it can also start a bulk charge in the main window.
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include "app/login.h"
#include "app/program.h"
#include "app/tlogin.h"
#include "app/tmain.h"
#include "app/tpassword.h"
#include "billing/charge_commands.h"
#include "data/config/ini_file.h"
#include "data/config/local_prefs.h"
#include "data/fb/engine_shutdown.h"
#include "reference/tsprdir.h"
#include "tests/support/db_validation.h"
#include "tests/support/program_dir.h"
#include "tests/support/test_db.h"
#include "tools/generator.h"
#include "ui/wait.h"

namespace {

constexpr char kChildFlag[] = "--program-child";
constexpr char kPurpose[] = "Взнос на освещение";
constexpr int kEndWithinMs = 5000;
constexpr int kGarages = 60;
// Each garage of the child's run takes at least this long, so the signal lands mid-run.
constexpr unsigned long kGarageMs = 25;

// A line to the parent, at once: it is the parent's only news of the child.
void say(const QByteArray& line) {
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

// The child's run reports each garage at once and goes no faster than kGarageMs a garage;
// cancel and the dialog are the program's own progress.
class ReportedProgress : public Progress {
  public:
    explicit ReportedProgress(Progress& inner) : inner_(inner) {}
    void setTotal(int total) override { inner_.setTotal(total); }
    void setDone(int done) override {
        say("done " + QByteArray::number(done));
        QThread::msleep(kGarageMs);
        inner_.setDone(done);
    }
    bool cancelled() const override { return inner_.cancelled(); }

  private:
    Progress& inner_;
};

// A bulk charge over the garages, as the bulk dialog runs it over the main window.
void runCharge(TMain& window, const QList<int>& garages) {
    ChargeInput in;
    in.amount = QStringLiteral("150");
    in.srok = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
    in.nazn = QString::fromUtf8(kPurpose);
    DialogProgress dialog(&window, QStringLiteral("Начисление"), DialogProgress::Cancel::Allowed);
    ReportedProgress progress(dialog);
    const BulkCharge run = acceptBulkCharge(window.session(), in, garages, progress);
    say("finished " + QByteArray::number(run.charged));
}

TMain* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<TMain*>(w))
            return main;
    return nullptr;
}

// Where the child stands when it says "ready": in the main window after the start-up, or
// still in the start-up at the offer to change the built-in password, or in "Смена пароля"
// with a new password typed twice and not yet accepted, or in the directory of building
// types with a new name being typed.
enum class Stand { MainWindow, Question, Typing, TypingName };
const char* const kStandNames[] = {"main-window", "question", "typing", "typing-name"};
constexpr char kTypedPassword[] = "новый-пароль";
constexpr char kTypedName[] = "Деревянный";

// The child: the program itself, logged in as admin / 649; says "ready" where it is told
// to stand. In the main window it then charges the garages given (keys separated by
// commas), if any.
int runChild(int argc, char** argv) {
    const fb::EngineShutdownAtExit engine;
    QApplication app(argc, argv);
    Stand stand = Stand::MainWindow;
    for (Stand s : {Stand::MainWindow, Stand::Question, Stand::Typing, Stand::TypingName})
        if (argc > 2 && qstrcmp(argv[2], kStandNames[int(s)]) == 0)
            stand = s;
    QList<int> garages;
    if (argc > 3)
        for (const QString& k : QString::fromLatin1(argv[3]).split(u',', Qt::SkipEmptyParts))
            garages << k.toInt();
    QTimer driver;
    bool directoryOpened = false;
    const auto ready = [&] {
        driver.stop();
        say("ready");
    };
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* login = qobject_cast<TLogin*>(modal)) {
            login->findChild<QPushButton*>(QStringLiteral("btnEnter"))->click();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (stand == Stand::Question)
                return ready();
            if (stand == Stand::Typing) {
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == QString::fromUtf8(kChangePasswordChoice))
                        b->click();
                return;
            }
            // "Позже"; anything else the parent should see.
            if (box->text() != QString::fromUtf8(kChangeBuiltInPasswordQuestion))
                std::fprintf(stderr, "closed unanswered: %s\n", qPrintable(box->text()));
            box->reject();
        } else if (auto* password = qobject_cast<TPassword*>(modal)) {
            password->passwordEdit()->setText(QString::fromUtf8(kTypedPassword));
            password->repeatedEdit()->setText(QString::fromUtf8(kTypedPassword));
            ready();
        } else if (auto* directory = qobject_cast<TSprDir*>(modal)) {
            directory->findChild<QToolButton*>(QStringLiteral("btnAdd"))->click();
            directory->grid()->viewport()->findChild<QLineEdit*>()->setText(
                QString::fromUtf8(kTypedName));
            ready();
        } else if (TMain* window = mainWindow(); window && window->startupFinished()) {
            if (stand == Stand::TypingName) {
                // Queued: the directory's own event loop must not run inside this timer's
                // slot, where the timer does not fire.
                if (!directoryOpened)
                    QMetaObject::invokeMethod(window->menuAction(QStringLiteral("actDirSprVs")),
                                              &QAction::trigger, Qt::QueuedConnection);
                directoryOpened = true;
                return;
            }
            ready();
            if (!garages.isEmpty())
                runCharge(*window, garages);
        }
    });
    driver.start(20);
    return runProgram(app);
}

// The executable in the program folder, the program taking its folder from where its
// executable lies: a hard link (a symbolic one would lead back to the build), or a copy
// where the folder is on another file system.
bool placeProgram(const QString& executable, const ProgramDir& dir) {
    const QString target = dir.path() + QFileInfo(executable).fileName();
    const QByteArray from = QFile::encodeName(executable), to = QFile::encodeName(target);
    if (::link(from.constData(), to.constData()) == 0)
        return true;
    return QFile::copy(executable, target) &&
           QFile::setPermissions(target, QFile::permissions(executable));
}

// Starts this test's executable, placed in the folder, as the program there,
// standing where told; false when it could not be placed or did not start.
bool startChild(QProcess& child, const ProgramDir& dir, Stand stand,
                const QList<int>& garages = {}) {
    const QString self = QCoreApplication::applicationFilePath();
    if (!placeProgram(self, dir))
        return false;
    QStringList keys;
    for (int k : garages)
        keys << QString::number(k);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(dir.path() + QFileInfo(self).fileName(),
                {QString::fromLatin1(kChildFlag), QString::fromLatin1(kStandNames[int(stand)]),
                 keys.join(u',')});
    return child.waitForStarted();
}

struct Ended {
    bool inTime = false;
    int exitCode = -1;  // -1: killed by a signal or still running
    qint64 ms = 0;
};

// Sends the signal (count times, a moment apart) and waits for the child to end.
Ended signalAndWait(QProcess& child, int signo, int count = 1) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            QThread::msleep(30);
        ::kill(pid_t(child.processId()), signo);
    }
    Ended e;
    e.inTime = child.waitForFinished(kEndWithinMs);
    e.ms = clock.elapsed();
    if (!e.inTime) {
        child.kill();
        child.waitForFinished();
    } else if (child.exitStatus() == QProcess::NormalExit) {
        e.exitCode = child.exitCode();
    }
    return e;
}

// Reads the child's lines until one starts with prefix; false when it ended or took
// longer than a minute.
bool waitForLine(QProcess& child, const QString& prefix, QString* output) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        while (child.canReadLine()) {
            const QString line = QString::fromUtf8(child.readLine()).trimmed();
            *output += line + u'\n';
            if (line.startsWith(prefix))
                return true;
        }
        if (child.state() != QProcess::Running)
            return false;
        child.waitForReadyRead(50);
    }
    return false;
}

QString iniValue(const ProgramDir& dir, const QString& section, const QString& key) {
    return readIniSection(localPrefsFile(dir.path()), section).value(key.toLower());
}

QList<int> garageKeys(TDM& dm) {
    const RowSet rows = dm.select(QStringLiteral("select KOD from GAR order by NUMGAR, KOD"));
    QList<int> keys;
    for (int r = 0; r < rows.rowCount(); ++r)
        keys << rows.value(r, 0).toInt();
    return keys;
}

}  // namespace

Q_DECLARE_METATYPE(Stand)

class TstOrderlyEnd : public QObject {
    Q_OBJECT
  private slots:
    void endsAtTheLoginWindow_data();
    void endsAtTheLoginWindow();
    void endsLoggedIn_data();
    void endsLoggedIn();
    void stopsABulkChargeBetweenGarages();
};

void TstOrderlyEnd::endsAtTheLoginWindow_data() {
    QTest::addColumn<int>("signo");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void TstOrderlyEnd::endsAtTheLoginWindow() {
    QFETCH(int, signo);
    TestDb db;
    ProgramDir dir;
    dir.writeConnection(db.path());
    QVERIFY(placeProgram(QStringLiteral(KORVEL_BINARY_DIR "/bin/korvel"), dir));
    // The engine puts its lock files here as it opens the file, just before the login.
    QTemporaryDir locks;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), locks.path());
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(dir.path() + QStringLiteral("korvel"), {});
    QVERIFY(child.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(locks.path()).isEmpty(QDir::Files | QDir::Hidden), 30000);
    QThread::msleep(500);
    QVERIFY(child.state() == QProcess::Running);

    const Ended e = signalAndWait(child, signo);
    QVERIFY2(e.inTime, qPrintable(QString::number(e.ms)));
    QCOMPARE(e.exitCode, 0);
    // The register's grid writes its layout as the main window goes.
    QVERIFY(!iniValue(dir, QStringLiteral("RegisterGrid"), QStringLiteral("Widths")).isEmpty());
    QCOMPARE(validationReport(DbCredentials{}, db.path()), QString());
}

void TstOrderlyEnd::endsLoggedIn_data() {
    QTest::addColumn<Stand>("stand");
    QTest::addColumn<int>("signo");
    QTest::addColumn<int>("count");
    QTest::newRow("SIGTERM in the main window") << Stand::MainWindow << SIGTERM << 1;
    QTest::newRow("SIGHUP in the main window") << Stand::MainWindow << SIGHUP << 1;
    QTest::newRow("second SIGTERM while ending") << Stand::MainWindow << SIGTERM << 2;
    QTest::newRow("SIGTERM at a question") << Stand::Question << SIGTERM << 1;
    QTest::newRow("SIGTERM with a password typed") << Stand::Typing << SIGTERM << 1;
    QTest::newRow("SIGTERM with a directory name typed") << Stand::TypingName << SIGTERM << 1;
}

void TstOrderlyEnd::endsLoggedIn() {
    QFETCH(Stand, stand);
    QFETCH(int, signo);
    QFETCH(int, count);
    TestDb db;
    ProgramDir dir;
    dir.writeConnection(db.path());
    QProcess child;
    QVERIFY(startChild(child, dir, stand));
    QString output;
    QVERIFY2(waitForLine(child, QStringLiteral("ready"), &output), qPrintable(output));

    const Ended e = signalAndWait(child, signo, count);
    QVERIFY2(e.inTime, qPrintable(QString::number(e.ms)));
    QCOMPARE(e.exitCode, 0);
    // Written at exit after a finished start-up (a question closed unanswered lets it
    // finish): the display mode, and the grid.
    QCOMPARE(iniValue(dir, QStringLiteral("Check"), QStringLiteral("edinisha")), QString("1"));
    QVERIFY(!iniValue(dir, QStringLiteral("RegisterGrid"), QStringLiteral("Widths")).isEmpty());
    QCOMPARE(validationReport(DbCredentials{}, db.path()), QString());
    // What was typed into an open dialog is not saved.
    const auto tdm = db.connect();
    QVERIFY(
        logIn(*tdm, QString::fromUtf8(kDefaultAdminLogin), QString::fromUtf8(kDefaultAdminPassword))
            .builtInPassword);
    QCOMPARE(tdm->scalar(QStringLiteral("select count(*) from SPR_VS where NAZV=:N"),
                         {{QStringLiteral("N"), QString::fromUtf8(kTypedName)}})
                 .toInt(),
             0);
}

void TstOrderlyEnd::stopsABulkChargeBetweenGarages() {
    TestDb db;
    QList<int> garages;
    {
        auto dm = db.connect();
        GenOptions options;
        options.garages = kGarages;
        options.years = 1;
        options.seed = 5;
        options.today = QDate(2026, 12, 1);
        generate(dm->attachment(), options);
        garages = garageKeys(*dm);
    }
    QCOMPARE(garages.size(), kGarages);
    ProgramDir dir;
    dir.writeConnection(db.path());
    QProcess child;
    QVERIFY(startChild(child, dir, Stand::MainWindow, garages));
    QString output;
    QVERIFY2(waitForLine(child, QStringLiteral("done 2"), &output), qPrintable(output));

    const Ended e = signalAndWait(child, SIGTERM);
    QVERIFY2(e.inTime, qPrintable(QString::number(e.ms)));
    QCOMPARE(e.exitCode, 0);
    output += QString::fromUtf8(child.readAll());
    const qsizetype at = output.indexOf(QStringLiteral("finished "));
    QVERIFY2(at >= 0, qPrintable(output));
    const int charged = output.mid(at + 9).section(u'\n', 0, 0).toInt();
    QVERIFY2(charged >= 2 && charged < kGarages, qPrintable(output));

    // Each garage charged once or not at all: the first ones of the run, none after.
    auto dm = db.connect();
    const RowSet rows =
        dm->select(QStringLiteral("select KOD_GAR from NACHISL where NAZN=:N order by KOD"),
                   {{QStringLiteral("N"), QString::fromUtf8(kPurpose)}});
    QList<int> stored;
    for (int r = 0; r < rows.rowCount(); ++r)
        stored << rows.value(r, 0).toInt();
    QCOMPARE(stored, garages.mid(0, charged));
    dm.reset();
    QCOMPARE(validationReport(DbCredentials{}, db.path()), QString());
}

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], kChildFlag) == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TstOrderlyEnd test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_orderly_end.moc"
