#pragma once
#include <QString>
#include <QStringList>

// One run of a command-line tool of the build (korvel-initdb, korvel-cli, ...).
struct ToolRun {
    int exitCode = -1;  // -1 when it crashed or did not end within two minutes
    QString out, err;
};

// extraEnv: NAME=value pairs added to this process's environment for the run.
ToolRun runTool(const QString& name, const QStringList& args, const QStringList& extraEnv = {});
