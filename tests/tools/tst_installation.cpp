// `cmake --install` into a scratch prefix: the agreed layout, a desktop entry that passes
// the freedesktop checks, and installed tools that work in the user's data folder.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Every slot reads the one installation that initTestCase makes under prefix_, so the other slots
// can only pass if that install succeeded.
class TstInstallation : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void layout();
    void desktopEntryIsValid();
    void toolsWorkInTheUsersDataFolder();

  private:
    // tmp_ is the root for both the install prefix and the fake home used as XDG_DATA_HOME. By
    // QTemporaryDir's default it is removed with the test object, so each run starts from an empty
    // tree.
    QTemporaryDir tmp_;
    QString prefix_;
};

namespace {

// exitCode stays -1 unless the process finished in time and exited normally, so a hang or a crash
// fails every exitCode == 0 check.
struct Run {
    int exitCode = -1;
    QString output;
};

Run run(const QString& program, const QStringList& args,
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    // Standard error is merged into the output, so a failure message shows whatever the tool
    // printed on either channel.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Run r;
    // The wait is 120000 ms, two minutes. An exit code is only taken from a normal exit.
    if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit)
        r.exitCode = p.exitCode();
    r.output = QString::fromUtf8(p.readAll());
    return r;
}

}  // namespace

void TstInstallation::initTestCase() {
    prefix_ = tmp_.path() + "/usr";
    // KORVEL_BINARY_DIR is the build tree passed in at compile time. --prefix sends the whole
    // install into the scratch folder.
    const Run install = run("cmake", {"--install", KORVEL_BINARY_DIR, "--prefix", prefix_});
    QVERIFY2(install.exitCode == 0, qPrintable(install.output));
}

void TstInstallation::layout() {
    const QString program = prefix_ + "/lib/korvel/";
    for (const char* name : {"korvel", "korvel-initdb", "korvel-cli"}) {
        const QFileInfo link(prefix_ + "/bin/" + name);
        QVERIFY2(link.isSymLink(), name);
        // canonicalFilePath resolves the link in bin/, so this checks that it points at the real
        // executable in lib/korvel, however the link is written.
        QCOMPARE(link.canonicalFilePath(), QFileInfo(program + name).canonicalFilePath());
        QVERIFY(QFileInfo(program + name).isExecutable());
    }
    QVERIFY(QFileInfo(program + "server-setup").isExecutable());
    QVERIFY(QFileInfo::exists(program + "korvel-installed"));
    for (const char* rtf : {"ko-1.rtf", "ko-2.rtf", "kvitb.rtf", "DKP.rtf", "DogDar.rtf"})
        QVERIFY2(QFileInfo::exists(program + "Resources/" + rtf), rtf);
    // The placeholder that keeps the empty folder in the source tree must not be installed.
    QVERIFY(!QFileInfo::exists(program + "Resources/.gitkeep"));
    QVERIFY(QFileInfo::exists(program + "Help/index.html"));

    const QString icons = prefix_ + "/share/icons/hicolor/";
    QVERIFY(QFileInfo::exists(icons + "scalable/apps/korvel.svg"));
    // A missing or unreadable PNG loads as a null QImage of width 0, which fails the size check
    // just as a wrong size does.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString png = icons + QString("%1x%1/apps/korvel.png").arg(size);
        const QImage image(png);
        QVERIFY2(image.width() == size && image.height() == size, qPrintable(png));
    }
}

void TstInstallation::desktopEntryIsValid() {
    const QString entry = prefix_ + "/share/applications/korvel.desktop";
    QVERIFY(QFileInfo::exists(entry));
    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    if (validate.isEmpty())
        QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
    const Run check = run(validate, {entry});
    // Passing needs both exit code 0 and no output at all, so warnings the validator prints also
    // fail the test.
    QVERIFY2(check.exitCode == 0 && check.output.isEmpty(), qPrintable(check.output));
}

// Started through the links in bin/, the tools find the installation's marker and make the
// user's data folder ready, as the program does on first start; the backup lands there too.
void TstInstallation::toolsWorkInTheUsersDataFolder() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With XDG_DATA_HOME moved into tmp_, the tools write under the scratch home and never into
    // the real user's data.
    env.insert("XDG_DATA_HOME", tmp_.path() + "/home/.local/share");
    const QString data = tmp_.path() + "/home/.local/share/Korvel/";

    const Run first = run(prefix_ + "/bin/korvel-initdb", {}, env);
    QVERIFY2(first.exitCode == 0, qPrintable(first.output));
    for (const char* file : {"Connection", "KORVEL.FDB", "Resources/ko-1.rtf"})
        QVERIFY2(QFileInfo::exists(data + file), file);
    // The connection file must be made in the user's folder, not in the installation.
    QVERIFY(!QFileInfo::exists(prefix_ + "/lib/korvel/Connection"));
    // A second run on a folder that is already set up must succeed and report that nothing
    // changed.
    const Run again = run(prefix_ + "/bin/korvel-initdb", {}, env);
    QVERIFY2(again.exitCode == 0 && again.output.contains("nothing changed"),
             qPrintable(again.output));

    const Run backup = run(prefix_ + "/bin/korvel-cli", {"backup"}, env);
    QVERIFY2(backup.exitCode == 0, qPrintable(backup.output));
    // One backup run makes exactly one subfolder under Backup.
    QCOMPARE(QDir(data + "Backup").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

QTEST_GUILESS_MAIN(TstInstallation)
#include "tst_installation.moc"
