#pragma once
// The workers that serve the local game server's connections: one thread per open connection, made when a
// connection finds no idle worker, up to MaxWorkers. While MaxWorkers connections are open, Enqueue waits (so
// the listening loop accepts no more and further clients wait in the system's listening queue) until one ends.
// Together with the read and write time-outs, which end a connection that stops sending or reading, a few slow
// or hostile clients never keep the others out.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace DevServer {

class ConnectionPool {
public:
    explicit ConnectionPool(std::size_t maxWorkers);
    // Shuts down.
    ~ConnectionPool();
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    std::size_t MaxWorkers() const { return _maxWorkers; }
    // Runs `job` (the service of one connection) on a worker; waits while MaxWorkers jobs are open, unless the
    // pool is released.
    void Enqueue(std::function<void()> job);
    // From now on Enqueue never waits: the server stops, and its listening loop must get out.
    void Release();
    // Runs what is queued, then ends and joins every worker. The pool may be used again afterwards.
    void Shutdown();

    // Connections queued or being served.
    std::size_t OpenJobs() const;
    // Worker threads made so far (until Shutdown).
    std::size_t Workers() const;

private:
    void Work();

    const std::size_t _maxWorkers;
    mutable std::mutex _mutex;
    std::condition_variable _jobReady;
    std::condition_variable _jobDone;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _threads;
    std::size_t _open = 0;  // queued or running
    std::size_t _idle = 0;  // workers waiting for a job
    bool _released = false;
    bool _shuttingDown = false;
};

}  // namespace DevServer
