/*
 * Runs a built tool from the build's bin folder, waits at most two minutes, and collects its exit
 * code and UTF-8 output.
 */
#include "tests/support/tool_run.h"

#include <QProcess>
#include <QProcessEnvironment>

ToolRun runTool(const QString& name, const QStringList& args, const QStringList& extraEnv) {
    QProcess p;
    // With no extra pairs, the child simply inherits this process's environment.
    if (!extraEnv.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& pair : extraEnv)
            env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(KORVEL_BINARY_DIR "/bin/") + name, args);
    ToolRun r;
    // On timeout or failure to start, the result keeps exitCode -1 and empty output.
    if (!p.waitForFinished(120000))
        return r;
    // A crash is reported as -1 even though exitCode() returns a number.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
