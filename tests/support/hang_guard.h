#pragma once
#include <QByteArray>
#include <condition_variable>
#include <mutex>
#include <thread>

// Ends the test process with a message when the work in its scope has not finished
// within the given seconds: a reader caught in an endless loop then fails its test at
// once, naming the case, instead of holding the run until ctest's timeout. The limit is
// meant to be generous; it catches hangs, it measures nothing.
class HangGuard {
  public:
    HangGuard(int seconds, QByteArray what);
    ~HangGuard();
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

  private:
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    std::thread watcher_;
};
