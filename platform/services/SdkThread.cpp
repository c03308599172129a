/*
 * Runs queued jobs one at a time on a thread owned by the object. Dispatch() inserts into a sorted
 * list and wakes Run(), which sleeps until the first job is due and, while held, until there is a
 * permit. One mutex guards list, permits and flags; jobs run outside it, so a job may itself call
 * Dispatch().
 */
#include "platform/services/SdkThread.h"

#include <algorithm>

namespace Services {

// The thread is the last member declared, so mutex, list and flags exist before Run() touches
// them.
SdkThread::SdkThread() : _thread([this] { Run(); }) {}

SdkThread::~SdkThread() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _thread.join();
    _jobs.clear();  // the captures of jobs never run go here, on the destroying thread
}

void SdkThread::Dispatch(std::function<void()> job, std::chrono::milliseconds delay) {
    if (!job) return;
    {
        std::lock_guard lock(_mutex);
        Job entry{std::chrono::steady_clock::now() + delay, _nextOrder++, std::move(job)};
        auto at = std::upper_bound(_jobs.begin(), _jobs.end(), entry, [](const Job& a, const Job& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        _jobs.insert(at, std::move(entry));
    }
    // The new job may be due before the one Run() is sleeping for, so the front has to be looked
    // at again.
    _wake.notify_all();
}

void SdkThread::Hold() {
    std::lock_guard lock(_mutex);
    _held = true;
    _permits = 0;
}

void SdkThread::Release(int count) {
    if (count <= 0) return;
    {
        std::lock_guard lock(_mutex);
        _permits += count;
    }
    _wake.notify_all();
}

void SdkThread::Resume() {
    {
        std::lock_guard lock(_mutex);
        _held = false;
        _permits = 0;
    }
    _wake.notify_all();
}

int SdkThread::Pending() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_jobs.size()) + (_running ? 1 : 0);
}

void SdkThread::Run() {
    std::unique_lock lock(_mutex);
    while (!_stop) {
        if (_jobs.empty()) {
            _wake.wait(lock);
            continue;
        }
        const auto due = _jobs.front().due;
        if (std::chrono::steady_clock::now() < due) {
            _wake.wait_until(lock, due);
            continue;
        }
        // Tested after the due time, so a permit is not spent on a job that is still early.
        if (_held && _permits == 0) {
            _wake.wait(lock);
            continue;
        }
        if (_held) --_permits;
        std::function<void()> run = std::move(_jobs.front().run);
        _jobs.erase(_jobs.begin());
        _running = true;
        lock.unlock();
        try {
            run();
        } catch (...) {
        }
        run = nullptr;  // its captures go before the lock is taken again
        lock.lock();
        _running = false;
    }
}

}  // namespace Services
