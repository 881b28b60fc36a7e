#pragma once
// Several copies of the program set off at the same moment: each runs work(copy) in a
// thread of its own, and none starts before every thread is up, so their saves meet.
#include <QElapsedTimer>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

// Gives the milliseconds from the start until the last copy finished.
inline qint64 allAtOnce(int copies, const std::function<void(int copy)>& work) {
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < copies; ++c)
        threads.emplace_back([&, c] {
            ++ready;
            while (ready.load() < copies)
                std::this_thread::yield();
            work(c);
        });
    QElapsedTimer timer;
    timer.start();
    for (std::thread& th : threads)
        th.join();
    return timer.elapsed();
}
