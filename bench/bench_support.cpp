#include "bench/bench_support.h"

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

QString ensureDatabase(const QString& dir, int garages) {
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(QStringLiteral("bench-%1.fdb").arg(garages));
    if (QFileInfo::exists(path))
        return path;
    std::printf("generating %d garages into %s ...\n", garages, qPrintable(path));
    std::fflush(stdout);
    const QString gen = QDir(QCoreApplication::applicationDirPath()).filePath("korvel-gen");
    if (QProcess::execute(
            gen, {path, "--garages", QString::number(garages), "--today", "2026-12-01"}) != 0)
        throw std::runtime_error("korvel-gen failed");
    return path;
}
