#pragma once
// A bare HTTP/1.1 listener on 127.0.0.1 and a free port that keeps every request head exactly as it arrived
// (header lines in their order on the wire, which a parsing server does not keep) and answers each request with
// one fixed response, then closes the connection. On its own thread; stops when the object goes.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

class RawHttpListener {
public:
    // `response` is the whole answer as sent: status line, headers, blank line, body.
    explicit RawHttpListener(std::string response);
    ~RawHttpListener();
    RawHttpListener(const RawHttpListener&) = delete;
    RawHttpListener& operator=(const RawHttpListener&) = delete;

    // A 200 answer with this JSON body.
    static std::string JsonResponse(const std::string& body);

    void Start();
    void Stop();
    int Port() const { return _port; }
    std::string BaseUrl() const;
    // The heads received so far (request line and header lines, without the blank line), oldest first.
    std::vector<std::string> Heads() const;
    // The header names of one head, in their order.
    static std::vector<std::string> HeaderNames(const std::string& head);

private:
    void Serve();
    void Answer(int connection);

    std::string _response;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::thread _thread;
    mutable std::mutex _mutex;
    std::vector<std::string> _heads;
};

}  // namespace TestSupport
