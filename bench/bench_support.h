#pragma once
#include <QDate>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class QCommandLineParser;
class TDM;
#include <functional>
#include "core/prompter.h"

// What every benchmark here shares: timing a piece of work over several runs, printing the
// spread, and the generated cooperative it runs on.

struct Timing {
    double median = 0, min = 0, max = 0;
};

// Runs f `runs` times (after one warm-up run) and returns the spread in milliseconds.
Timing measure(int runs, const std::function<void()>& f);
// The spread of figures already taken, in milliseconds.
Timing spreadOf(QVector<double> ms);

void printRow(const char* what, const Timing& t);

// Wall time and the process's CPU time (every thread, the embedded engine's too) of the
// same runs: on a shared machine the CPU time is the one to compare.
struct WallAndCpu {
    Timing wall, cpu;
};
WallAndCpu measureBoth(int runs, const std::function<void()>& f);
void printRow(const char* what, const WallAndCpu& t);

// --help, --garages (comma-separated sizes, 2000 and 20000 unless sizes says otherwise),
// --runs (5) and --dir (the folder of the generated databases) for a benchmark that
// measures several cooperatives.
void addSizeOptions(QCommandLineParser& cli, const char* sizes = "2000,20000");

// The day korvel-gen takes for today: the generated history ends there.
QDate generatedToday();

// The cooperative comes from korvel-gen beside the benchmark (no synchronous writes while it
// loads), with a fixed day so every run measures the same rows; a file made earlier is reused.
// years: how many years of history (the generator's default when 0).
QString ensureDatabase(const QString& dir, int garages, int years = 0);

// Later opens of the register as its tab waits for them (the statement of every garage,
// typed rows and calculated texts, into the model) on dm, whose prices have been read.
WallAndCpu measureRegisterOpen(TDM& dm, int runs);

// Figures that only a freshly started process shows (the engine's first attach, its empty
// page cache). The child, started by measureFreshProcesses with the given arguments,
// prints each figure with printFigure; the parent collects them from every child.
void printFigure(const QString& name, double ms);
// Runs this program anew `runs` times with args, one process after another, calling
// beforeEach (when given) before each start; returns every figure the children printed, in
// their order, with its spread. Throws when a child fails.
QVector<QPair<QString, Timing>> measureFreshProcesses(const QStringList& args, int runs,
                                                      const std::function<void()>& beforeEach = {});
// Drops the file's pages from the operating system's page cache, as after a restart of the
// machine; false when the system refused.
bool evictFromOsCache(const QString& path);

// Nobody at the screen: questions are declined, failures printed, no file is chosen.
class QuietPrompter : public Prompter {
  public:
    void information(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString& text) override;
    bool confirm(const QString&, Buttons) override { return false; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
};
