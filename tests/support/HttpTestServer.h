#pragma once
// A real HTTP server on 127.0.0.1 and a free port for tests, on its own thread. Routes are added before Start;
// the server stops when the object goes.

#include <httplib.h>

#include <atomic>
#include <string>
#include <thread>

namespace TestSupport {

class HttpTestServer {
public:
    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    httplib::Server& Server() { return _server; }
    void Start();
    void Stop();
    int Port() const { return _port; }
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;
    int Hits() const { return _hits.load(); }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::atomic<int> _hits{0};
};

}  // namespace TestSupport
