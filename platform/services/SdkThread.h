#pragma once
// The callback thread of a stand-in SDK. Jobs run one at a time in the order of their due time (in dispatch order
// when due together), as an SDK's own thread runs its callbacks. While held, every due job waits for a permit
// (Release), so a test can let a scripted sequence through one callback at a time.
//
// A job must not own what owns the thread (the thread would end up joining itself). Destruction drops the jobs not
// yet run, on the destroying thread, and joins.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Services {

class SdkThread {
public:
    SdkThread();
    ~SdkThread();
    SdkThread(const SdkThread&) = delete;
    SdkThread& operator=(const SdkThread&) = delete;

    // Thread-safe. A job that throws is dropped quietly.
    void Dispatch(std::function<void()> job, std::chrono::milliseconds delay = std::chrono::milliseconds(0));

    // From now on each due job waits for a permit.
    void Hold();
    // Lets `count` more jobs through while held.
    void Release(int count = 1);
    // Ends the hold (permits not used are dropped).
    void Resume();

    // Jobs dispatched and not finished yet (waiting, held or running).
    int Pending() const;

private:
    struct Job {
        std::chrono::steady_clock::time_point due;
        std::uint64_t order = 0;
        std::function<void()> run;
    };
    void Run();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<Job> _jobs;  // sorted by (due, order)
    std::uint64_t _nextOrder = 0;
    bool _held = false;
    int _permits = 0;
    bool _running = false;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace Services
