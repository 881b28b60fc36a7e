/*
 * Shared helpers for the benchmark programs: timing a callable several times and reducing the
 * times to median, minimum and maximum, printing rows, generating or reusing test databases, and
 * measuring figures in fresh processes. A child process prints each figure as a tab-separated line
 * through printFigure. measureFreshProcesses, run in the parent, starts the same executable with
 * the given arguments and parses those lines back into Timings.
 */
#include "bench/bench_support.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QVector>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif
#include "data/tdm.h"
#include "register/register_model.h"
#include "register/register_query.h"

Timing measure(int runs, const std::function<void()>& f) {
    // An untimed warm-up run keeps the first timed run from paying for cold caches or lazy setup,
    // so runs = 5 calls f six times.
    f();
    QVector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms << t.nsecsElapsed() / 1e6;
    }
    return spreadOf(ms);
}

Timing spreadOf(QVector<double> ms) {
    if (ms.isEmpty())
        return {};
    std::sort(ms.begin(), ms.end());
    // The median is the element at size/2 of the sorted list: for 5 values that is index 2, the
    // middle one, and for 4 values it is index 2, the upper of the two middle ones.
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

void printRow(const char* what, const Timing& t) {
    std::printf("  %-44s %10.1f ms  (min %.1f, max %.1f)\n", what, t.median, t.min, t.max);
}

WallAndCpu measureBoth(int runs, const std::function<void()>& f) {
    QVector<double> cpu;
    const Timing wall = measure(runs, [&] {
        const std::clock_t c0 = std::clock();
        f();
        cpu << (std::clock() - c0) * 1000.0 / CLOCKS_PER_SEC;
    });
    // Removing the warm-up's entry makes both spreads cover the same timed runs. The vector is
    // never empty here, because the warm-up always adds one entry.
    cpu.removeFirst();  // the warm-up run
    return {wall, spreadOf(cpu)};
}

void printRow(const char* what, const WallAndCpu& t) {
    std::printf("  %-44s %10.1f ms  (min %.1f, max %.1f), cpu %.1f ms\n", what, t.wall.median,
                t.wall.min, t.wall.max, t.cpu.median);
}

QString ensureDatabase(const QString& dir, int garages, int years) {
    QDir().mkpath(dir);
    // The file name encodes the size: 500 garages over 3 years gives bench-500-3y.fdb, and years 0
    // gives bench-500.fdb.
    const QString name = years > 0 ? QStringLiteral("bench-%1-%2y.fdb").arg(garages).arg(years)
                                   : QStringLiteral("bench-%1.fdb").arg(garages);
    const QString path = QDir(dir).filePath(name);
    // An existing file is reused without checking its content.
    if (QFileInfo::exists(path))
        return path;
    std::printf("generating %d garages into %s ...\n", garages, qPrintable(path));
    std::fflush(stdout);
    const QString gen = QDir(QCoreApplication::applicationDirPath()).filePath("korvel-gen");
    QStringList args{path, "--garages", QString::number(garages), "--today",
                     generatedToday().toString(Qt::ISODate)};
    if (years > 0)
        args << "--years" << QString::number(years);
    // Any non-zero result becomes an exception, including a generator that could not start or that
    // crashed.
    if (QProcess::execute(gen, args) != 0)
        throw std::runtime_error("korvel-gen failed");
    return path;
}

QDate generatedToday() {
    return QDate(2026, 12, 1);
}

void addSizeOptions(QCommandLineParser& cli, const char* sizes) {
    cli.addHelpOption();
    cli.addOption({"garages", "Comma-separated sizes.", "list", QString::fromLatin1(sizes)});
    cli.addOption({"runs", "Timed runs per figure.", "n", "5"});
    cli.addOption({"dir", "Folder for the generated databases.", "dir", "/tmp/korvel-bench"});
}

WallAndCpu measureRegisterOpen(TDM& dm, int runs) {
    const MainSQL all = registerResetQuery();
    RegisterModel model;
    return measureBoth(runs, [&] { model.setRows(loadRegister(dm, all, SpotUnits)); });
}

namespace {
constexpr char kFigurePrefix[] = "figure\t";
}

void printFigure(const QString& name, double ms) {
    std::printf("%s%s\t%.3f\n", kFigurePrefix, qPrintable(name), ms);
    std::fflush(stdout);
}

QVector<QPair<QString, Timing>> measureFreshProcesses(const QStringList& args, int runs,
                                                      const std::function<void()>& beforeEach) {
    QStringList order;
    QHash<QString, QVector<double>> values;
    for (int i = 0; i < runs; ++i) {
        if (beforeEach)
            beforeEach();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), args);
        // Any child that does not finish normally with exit code 0 aborts the whole measurement.
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0)
            throw std::runtime_error("a fresh process of the benchmark failed");
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            if (!line.startsWith(kFigurePrefix))
                continue;
            const QList<QByteArray> parts = line.split('\t');
            // Only lines shaped as prefix, name and value are taken, and any other output of the
            // child is ignored.
            if (parts.size() != 3)
                continue;
            const QString name = QString::fromUtf8(parts[1]);
            // Names keep the order in which they first appeared, since QHash iteration has no
            // fixed order.
            if (!values.contains(name))
                order << name;
            values[name] << parts[2].toDouble();
        }
    }
    QVector<QPair<QString, Timing>> out;
    for (const QString& name : order)
        out.append({name, spreadOf(values.value(name))});
    return out;
}

bool evictFromOsCache(const QString& path) {
#if defined(Q_OS_UNIX) && defined(POSIX_FADV_DONTNEED)
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    // Dirty pages stay in the cache until written: write them first.
    ::fdatasync(fd);
    // Offset and length 0 cover the whole file. The function returns false when the advice fails,
    // when the file cannot be opened, or when the platform lacks posix_fadvise.
    const bool ok = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(fd);
    return ok;
#else
    Q_UNUSED(path);
    return false;
#endif
}

void QuietPrompter::error(const QString& text) {
    std::printf("error: %s\n", qPrintable(text));
}
