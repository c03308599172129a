/*
 * Runs jobs on threads made on demand, and counts a job as open from queuing until its worker is
 * done with it. Enqueue waits on _jobDone for room and wakes a worker through _jobReady; Work
 * takes jobs in queue order and signals _jobDone after each. One mutex guards the queue, the
 * threads, the counters and both flags.
 */
#include "tools/devserver/ConnectionPool.h"

#include <algorithm>

namespace DevServer {

ConnectionPool::ConnectionPool(std::size_t maxWorkers) : _maxWorkers(std::max<std::size_t>(1, maxWorkers)) {}

ConnectionPool::~ConnectionPool() {
    Release();
    Shutdown();
}

void ConnectionPool::Enqueue(std::function<void()> job) {
    std::unique_lock lock(_mutex);
    _jobDone.wait(lock, [this] { return _open < _maxWorkers || _released; });
    ++_open;
    // Pushed before the comparison below: one idle worker covers one queued job (1 > 1 fails),
    // while a second job queued before it wakes asks for another thread (2 > 1).
    _jobs.push_back(std::move(job));
    // A worker for every queued job; past the bound (only once released) the queued jobs wait for one.
    if (_jobs.size() > _idle && _threads.size() < _maxWorkers) _threads.emplace_back([this] { Work(); });
    lock.unlock();
    _jobReady.notify_one();
}

void ConnectionPool::Release() {
    {
        std::lock_guard lock(_mutex);
        _released = true;
    }
    _jobDone.notify_all();
}

void ConnectionPool::Shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(_mutex);
        _shuttingDown = true;
    }
    _jobReady.notify_all();
    {
        // Taken out under the lock but joined without it, since a worker needs the mutex to
        // finish.
        std::lock_guard lock(_mutex);
        threads.swap(_threads);
    }
    for (auto& thread : threads) thread.join();
    std::lock_guard lock(_mutex);
    _shuttingDown = false;
    _released = false;
}

std::size_t ConnectionPool::OpenJobs() const {
    std::lock_guard lock(_mutex);
    return _open;
}

std::size_t ConnectionPool::Workers() const {
    std::lock_guard lock(_mutex);
    return _threads.size();
}

void ConnectionPool::Work() {
    std::unique_lock lock(_mutex);
    for (;;) {
        ++_idle;
        _jobReady.wait(lock, [this] { return !_jobs.empty() || _shuttingDown; });
        --_idle;
        if (_jobs.empty()) return;  // shutting down with nothing left
        std::function<void()> job = std::move(_jobs.front());
        _jobs.pop_front();
        lock.unlock();
        job();
        job = nullptr;  // what the job holds goes before the slot is given back
        lock.lock();
        --_open;
        _jobDone.notify_one();
    }
}

}  // namespace DevServer
