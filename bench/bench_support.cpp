#include "bench/bench_support.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QVector>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

Timing measure(int runs, const std::function<void()>& f) {
    f();
    QVector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms << t.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

void printRow(const char* what, const Timing& t) {
    std::printf("  %-44s %10.1f ms  (min %.1f, max %.1f)\n", what, t.median, t.min, t.max);
}

QString ensureDatabase(const QString& dir, int garages, int years) {
    QDir().mkpath(dir);
    const QString name = years > 0 ? QStringLiteral("bench-%1-%2y.fdb").arg(garages).arg(years)
                                   : QStringLiteral("bench-%1.fdb").arg(garages);
    const QString path = QDir(dir).filePath(name);
    if (QFileInfo::exists(path))
        return path;
    std::printf("generating %d garages into %s ...\n", garages, qPrintable(path));
    std::fflush(stdout);
    const QString gen = QDir(QCoreApplication::applicationDirPath()).filePath("korvel-gen");
    QStringList args{path, "--garages", QString::number(garages), "--today", "2026-12-01"};
    if (years > 0)
        args << "--years" << QString::number(years);
    if (QProcess::execute(gen, args) != 0)
        throw std::runtime_error("korvel-gen failed");
    return path;
}

void addSizeOptions(QCommandLineParser& cli) {
    cli.addHelpOption();
    cli.addOption({"garages", "Comma-separated sizes.", "list", "2000,20000"});
    cli.addOption({"runs", "Timed runs per figure.", "n", "5"});
    cli.addOption({"dir", "Folder for the generated databases.", "dir", "/tmp/korvel-bench"});
}
