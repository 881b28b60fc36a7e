// Timing of the maintenance commands on a generated cooperative: the online backup copy
// (backup and restore through the engine) and the removal of every garage in one unit of
// work. Run by hand; prints one line per figure.
//
//   korvel-maintenance-bench [--garages 2000] [--dir /tmp/korvel-bench]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include "admin/backup_copy.h"
#include "admin/maintenance.h"
#include "core/clock.h"
#include "core/desktop_shell.h"
#include "core/prompter.h"
#include "core/session.h"
#include "data/db_credentials.h"
#include "data/fb/engine_shutdown.h"
#include "data/progress.h"
#include "data/tdm.h"

namespace {

// Nobody at the screen: every question is answered yes.
class YesPrompter : public Prompter {
  public:
    void information(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool confirm(const QString&, Buttons) override { return true; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
};

class NoShell : public DesktopShell {
  public:
    bool open(const QString&) override { return false; }
};

double msSince(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    // Goes last: the engine stops after everything that used it.
    const fb::EngineShutdownAtExit engine;
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addOption({"garages", "garages in the cooperative", "n", "2000"});
    cli.addOption({"dir", "folder of the generated databases", "dir", "/tmp/korvel-bench"});
    cli.process(app);
    const int garages = cli.value("garages").toInt();
    QDir().mkpath(cli.value("dir"));
    const QString source =
        QDir(cli.value("dir")).filePath(QStringLiteral("bench-%1.fdb").arg(garages));
    if (!QFileInfo::exists(source)) {
        const QString gen = QDir(QCoreApplication::applicationDirPath()).filePath("korvel-gen");
        if (QProcess::execute(
                gen, {source, "--garages", QString::number(garages), "--today", "2026-12-01"}) != 0)
            return 1;
    }
    QTemporaryDir program;
    const QString folder = program.path() + "/";
    const QString work = folder + "KORVEL.FDB";
    QFile::copy(source, work);  // the generated file stays as it is for the next run

    const DbCredentials creds = loadDbCredentials(QCoreApplication::applicationDirPath());
    TDM tdm(creds);
    tdm.connect(work);
    std::printf("%d garages, database %.1f MB\n", garages, QFileInfo(work).size() / 1048576.0);

    QElapsedTimer t;
    t.start();
    const Result<QString> copy = makeBackupCopy(creds, work, folder, QDateTime::currentDateTime());
    if (!copy) {
        std::fprintf(stderr, "%s\n", qPrintable(copy.outcome.message));
        return 1;
    }
    std::printf("  backup copy (backup + restore)  %10.1f ms, copy %.1f MB\n", msSince(t),
                QFileInfo(*copy + "/" + kBackupFileName).size() / 1048576.0);

    YesPrompter prompter;
    NoShell shell;
    SystemClock clock;
    Session session(tdm, prompter, shell, clock, folder);
    session.prv.ZG = editLevel(Right::ZG);
    session.prv.ZK = editLevel(Right::ZK);
    NoProgress progress;
    t.restart();
    const Change removed = removeAllGarages(session, progress);
    std::printf("  removal of every garage         %10.1f ms%s\n", msSince(t),
                removed.changed ? "" : " (failed)");
    return removed.changed ? 0 : 1;
}
