/*
 * Starts a watcher thread, declared last so the lock, condition and done_ exist first, that waits
 * the given seconds for done_ and otherwise ends the process.
 */
#include "tests/support/hang_guard.h"

#include <QtGlobal>
#include <chrono>

HangGuard::HangGuard(int seconds, QByteArray what)
    : watcher_([this, seconds, what = std::move(what)] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!finished_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; }))
              qFatal("still running after %d s: %s", seconds, what.constData());
      }) {}

HangGuard::~HangGuard() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so the wait's predicate cannot miss it.
        done_ = true;
    }
    finished_.notify_one();
    watcher_.join();
}
