#pragma once
#include <QString>
#include <QStringList>

// One run of a command-line tool of the build (korvel-initdb, korvel-cli, ...).
struct ToolRun {
    int exitCode = -1;  // -1 when it crashed or did not end within two minutes
    QString out, err;
};

ToolRun runTool(const QString& name, const QStringList& args);
