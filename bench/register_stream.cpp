/*
 * Times how long the register tab takes to fill when it is opened the way the program opens it.
 * streamedOpens builds a session over a temporary folder, with a quiet prompter, a shell that
 * opens nothing and the system clock, and shows one tab. For each run it calls reload() and spins
 * a local event loop until the tab emits readEnded. While it waits, every batch from the tab's
 * StreamedReader is checked for the first 50 rows. A BusyWatch meanwhile tracks the longest gap
 * between ticks of a 1 ms timer on the GUI thread.
 */
#include "bench/register_stream.h"
#include "bench/bench_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QVector>
#include <algorithm>
#include <cstdio>
#include "core/clock.h"
#include "core/desktop_shell.h"
#include "core/prompter.h"
#include "core/session.h"
#include "data/streamed_read.h"
#include "data/tdm.h"
#include "register/register_model.h"
#include "register/tregistertab.h"

namespace {

class NoShell : public DesktopShell {
  public:
    // Every open reports success and does nothing, so no file is handed to the desktop during a
    // run.
    bool open(const QString&) override { return true; }
};

// The longest gap between the ticks of a timer that wants to run every millisecond: how long
// the GUI thread stayed away from its event loop.
class BusyWatch : public QObject {
  public:
    BusyWatch() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        connect(&timer_, &QTimer::timeout, this, [this] {
            // Each tick records the gap since the previous tick in milliseconds. With a 1 ms
            // interval, a 40 ms gap means the loop was blocked for about 40 ms.
            longest_ = std::max(longest_, since_.nsecsElapsed() / 1e6);
            since_.restart();
        });
    }
    void start() {
        longest_ = 0;
        since_.start();
        timer_.start();
    }
    // Also counts the stretch since the last tick.
    double stop() {
        timer_.stop();
        return std::max(longest_, since_.nsecsElapsed() / 1e6);
    }
    // Folds in the time since the last tick without restarting the clock, to cover work done
    // before the loop runs.
    void mark() { longest_ = std::max(longest_, since_.nsecsElapsed() / 1e6); }

  private:
    QTimer timer_;
    QElapsedTimer since_;
    double longest_ = 0;
};

}  // namespace

QVector<StreamedOpen> streamedOpens(TDM& dm, int runs) {
    QuietPrompter prompter;
    NoShell shell;
    SystemClock clock;
    QTemporaryDir folder;
    Session session(dm, prompter, shell, clock, folder.path() + QLatin1Char('/'));

    TRegisterTab tab(session);
    tab.resize(1366, 600);
    tab.show();
    QVector<StreamedOpen> out;
    bool grabbed = false;
    for (int run = 0; run < runs; ++run) {
        StreamedOpen o;
        QElapsedTimer clockOfOpen;
        BusyWatch busy;
        QEventLoop loop;
        const auto seen =
            QObject::connect(tab.findChild<StreamedReader*>(), &StreamedReader::batchRead, &loop,
                             [&](const StreamedBatch&) {
                                 // 50 rows stand for one screen. The time is set only once,
                                 // because firstScreenMs stays nonzero after the first batch that
                                 // reaches 50.
                                 if (o.firstScreenMs == 0 && tab.garageCount() >= 50)
                                     o.firstScreenMs = clockOfOpen.nsecsElapsed() / 1e6;
                                 // A picture of the tab while rows still come, to look at.
                                 if (run == 0 && !grabbed && tab.garageCount() >= 1000 &&
                                     qEnvironmentVariableIsSet("KORVEL_BENCH_GRAB")) {
                                     tab.grab().save(qEnvironmentVariable("KORVEL_BENCH_GRAB"));
                                     grabbed = true;
                                 }
                             });
        const auto ended = QObject::connect(&tab, &TRegisterTab::readEnded, &loop, [&] {
            o.lastRowMs = clockOfOpen.nsecsElapsed() / 1e6;
            loop.quit();
        });
        busy.start();
        clockOfOpen.start();
        tab.reload();
        busy.mark();  // the call itself is GUI-thread work
        // Blocks until readEnded quits the loop; batches and timer ticks are all handled inside
        // it.
        loop.exec();
        o.longestBusyMs = busy.stop();
        o.rows = tab.garageCount();
        if (o.firstScreenMs == 0)
            o.firstScreenMs = o.lastRowMs;  // fewer rows than a screen
        // Both connections belong to this run's loop and closures, so they are dropped before the
        // next run makes its own.
        QObject::disconnect(seen);
        QObject::disconnect(ended);
        out.append(o);
    }
    return out;
}
