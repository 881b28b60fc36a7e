#pragma once
#include <QString>

class QCommandLineParser;
#include <functional>

// What every benchmark here shares: timing a piece of work over several runs, printing the
// spread, and the generated cooperative it runs on.

struct Timing {
    double median = 0, min = 0, max = 0;
};

// Runs f `runs` times (after one warm-up run) and returns the spread in milliseconds.
Timing measure(int runs, const std::function<void()>& f);

void printRow(const char* what, const Timing& t);

// --help, --garages (comma-separated sizes, 2000 and 20000), --runs (5) and --dir (the
// folder of the generated databases) for a benchmark that measures several cooperatives.
void addSizeOptions(QCommandLineParser& cli);

// The cooperative comes from korvel-gen beside the benchmark (no synchronous writes while it
// loads), with a fixed day so every run measures the same rows; a file made earlier is reused.
// years: how many years of history (the generator's default when 0).
QString ensureDatabase(const QString& dir, int garages, int years = 0);
