/*
 * Serves one connection at a time on a single thread, working on raw sockets so that the request
 * text stays untouched. Start binds and launches Serve, which passes each accepted connection to
 * Answer. Both loops wait in short polls, so they notice the stop flag soon after Stop sets it.
 * The stored heads are shared with the test's thread under a mutex.
 */
#include "tests/support/RawHttpListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace TestSupport {

RawHttpListener::RawHttpListener(std::string response) : _response(std::move(response)) {}

RawHttpListener::~RawHttpListener() { Stop(); }

std::string RawHttpListener::JsonResponse(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

void RawHttpListener::Start() {
    _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (_listener < 0) throw std::runtime_error("no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free one; getsockname below reads back which.
    address.sin_port = 0;
    if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(_listener, 16) != 0)
        throw std::runtime_error("the raw listener could not bind a port");
    socklen_t length = sizeof address;
    ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    _thread = std::thread([this] { Serve(); });
}

void RawHttpListener::Stop() {
    _stop = true;
    // Joined before the socket is closed, so Serve never polls a closed descriptor.
    if (_thread.joinable()) _thread.join();
    if (_listener >= 0) ::close(_listener);
    _listener = -1;
}

std::string RawHttpListener::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

std::vector<std::string> RawHttpListener::Heads() const {
    std::lock_guard lock(_mutex);
    return _heads;
}

// For "GET / HTTP/1.1", "Host: a", "Accept: b" this gives Host and Accept. The last line has no
// line break after it, so end becomes npos and finishes the loop.
std::vector<std::string> RawHttpListener::HeaderNames(const std::string& head) {
    std::vector<std::string> names;
    std::size_t start = head.find("\r\n");  // after the request line
    while (start != std::string::npos) {
        start += 2;
        const std::size_t end = head.find("\r\n", start);
        const std::string line = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) names.push_back(line.substr(0, colon));
        start = end;
    }
    return names;
}

void RawHttpListener::Serve() {
    while (!_stop) {
        pollfd p{_listener, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        const int connection = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        Answer(connection);
        ::close(connection);
    }
}

void RawHttpListener::Answer(int connection) {
    std::string data;
    char buffer[4096];
    std::size_t headEnd = std::string::npos;
    std::size_t bodyLength = 0;
    // Only polls that bring nothing count, so a request may be quiet for about five seconds in
    // total (250 x 20 ms).
    for (int waits = 0; waits < 250 && !_stop;) {
        // The 4 is the blank line's "\r\n\r\n": a head of 100 bytes with a 20-byte body is
        // complete at 124.
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + bodyLength) break;
        pollfd p{connection, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) {
            ++waits;
            continue;
        }
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        data.append(buffer, static_cast<std::size_t>(n));
        if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            std::string lower = data.substr(0, headEnd);
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // Header names ignore case, hence the lowered copy. The leading line break ties the
            // match to the start of a line, and 17 is the length of the search text.
            const std::size_t at = lower.find("\r\ncontent-length:");
            if (at != std::string::npos) bodyLength = std::strtoul(lower.c_str() + at + 17, nullptr, 10);
        }
    }
    // A complete head is still recorded and answered when the wait ran out before the whole body
    // came.
    if (headEnd == std::string::npos) return;
    {
        std::lock_guard lock(_mutex);
        // Stored before the response is sent, so a client that has its answer can already find its
        // head in Heads.
        _heads.push_back(data.substr(0, headEnd));
    }
    for (std::size_t sent = 0; sent < _response.size();) {
        // send may take only part of the data. MSG_NOSIGNAL turns a closed peer into an error
        // return instead of a SIGPIPE that would end the test process.
        const ssize_t n = ::send(connection, _response.data() + sent, _response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace TestSupport
