#pragma once
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include "data/fb/attachment.h"

// Reads the garage tables of a database on this machine into the engine's page cache on a
// thread and an attachment of its own, while the person logs in. The embedded engine shares
// one cache among the attachments of a process, but a fresh process starts with it empty:
// the register's first open then loads every page it needs from the file (and, on many
// machines, the memory of each cache buffer on its first use), which costs several times
// the open itself. The warm-up does that loading ahead.
//
// It only reads. Nothing of it is shown: a failure (a file that went away, an attachment
// refused) ends it quietly, and the program loads pages as it reads them. Destroying it stops
// it between two short statements and waits for its thread.
class PageCacheWarmup {
  public:
    // Starts at once. params as the program's own attachment was opened with.
    explicit PageCacheWarmup(fb::ConnectionParams params);
    ~PageCacheWarmup();
    PageCacheWarmup(const PageCacheWarmup&) = delete;
    PageCacheWarmup& operator=(const PageCacheWarmup&) = delete;

    // Asks the thread to stop after its current statement; returns at once.
    void cancel();
    // Waits until the warm-up has read everything, stopped or failed.
    void wait();
    // The engine's text when it failed; empty when it ended normally or was stopped.
    QString failure() const;

  private:
    void run(const fb::ConnectionParams& params);
    void finish(const QString& failure);
    void readAhead(const QString& path) const;

    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    std::condition_variable finishedChanged_;
    bool finished_ = false;
    QString failure_;
    std::thread thread_;
};
