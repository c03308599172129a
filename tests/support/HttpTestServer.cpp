/*
 * Runs an httplib server on a background thread and counts the requests it has handled, through
 * the server's logger.
 */
#include "tests/support/HttpTestServer.h"

#include <chrono>
#include <stdexcept>

namespace TestSupport {

HttpTestServer::HttpTestServer() {
    _server.set_logger([this](const httplib::Request&, const httplib::Response&) { ++_hits; });
}

HttpTestServer::~HttpTestServer() { Stop(); }

void HttpTestServer::Start() {
    // Binding on the caller's thread makes the port known before the listening thread starts.
    _port = _server.bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("the test server could not bind a port");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    // stop() is lost until the server runs, so wait for it.
    for (int i = 0; i < 2000 && !_server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void HttpTestServer::Stop() {
    // The joinable check lets the destructor call Stop again after an explicit one.
    if (_thread.joinable()) {
        _server.stop();
        _thread.join();
    }
}

std::string HttpTestServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

}  // namespace TestSupport
