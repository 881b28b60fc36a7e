#include "tests/support/tool_run.h"

#include <QProcess>

ToolRun runTool(const QString& name, const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(KORVEL_BINARY_DIR "/bin/") + name, args);
    ToolRun r;
    if (!p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
