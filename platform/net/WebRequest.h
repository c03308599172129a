#pragma once
// HTTP requests driven by the frame loop without blocking it: transfers advance in the Initialization phase of
// every frame (libcurl's multi interface, non-blocking), so a task that awaits a request resumes on the main
// thread like any other wait. Only http and https are allowed; TLS peer and host verification stay on.
//
// Every transfer has a connect time-out and a low-speed limit (by default: connected within 10 s, and never
// under 1 byte a second for 30 s), so a server that stops sending without closing ends the transfer as a
// ConnectionError. A total time-out is set per request (none by default).
//
// Redirects: a request that follows them (the default) follows at most 5, never from https to http, and sends
// the headers set on it only to the origin (scheme, host and port) it was made for; at another origin it goes
// on without them. 301, 302 and 303 continue as a GET without body; 307 and 308 repeat the method and body. A
// request that follows none takes a 3xx as a ProtocolError. The body of a 3xx is never kept.
//
// Headers go out in the order they were set (a name set again keeps its place and takes the new value).
//
// Result kinds: Success (a complete answer with a status below 300), ConnectionError (no answer: refused,
// unresolved, timed out, stalled, TLS failure, cut-off transfer), ProtocolError (an answer with status 300 or
// more, or a redirect that may not be followed), DataProcessingError (the answer could not be stored: the
// target file could not be written, or the body is over its limit).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/tasks/Task.h"

namespace Net {

enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

const char* ResultName(Result result);

// How a redirect from one address to another is taken: within the origin (headers kept), to another origin
// (headers dropped), or not at all (from https to http, or to an address that is not http(s)).
enum class RedirectHop { SameOrigin, OtherOrigin, Refused };
RedirectHop ClassifyRedirect(const std::string& from, const std::string& to);

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Post(std::string url, std::vector<std::uint8_t> body,
                                            std::string contentType = "application/json");
    ~WebRequest();

    const std::string& Url() const { return _requestUrl; }
    // The address of the last hop (differs from Url() after a redirect).
    const std::string& EffectiveUrl() const { return _url; }
    const std::string& Method() const { return _method; }
    void SetRequestHeader(const std::string& name, const std::string& value);
    // Seconds for the whole transfer; 0 means no limit.
    void SetTimeoutSeconds(int seconds) { _timeoutSeconds = seconds; }
    // Seconds to wait for the connection (0: the default of 10).
    void SetConnectTimeoutSeconds(int seconds) { _connectTimeoutSeconds = seconds > 0 ? seconds : DefaultConnectTimeoutSeconds; }
    // The transfer fails when it moves fewer than `bytesPerSecond` for `seconds` in a row (0 seconds: the
    // default of 30).
    void SetLowSpeedLimit(long bytesPerSecond, int seconds) {
        _lowSpeedBytes = bytesPerSecond > 0 ? bytesPerSecond : 1;
        _lowSpeedSeconds = seconds > 0 ? seconds : DefaultLowSpeedSeconds;
    }
    void SetFollowRedirects(bool follow) { _followRedirects = follow; }
    static constexpr int DefaultConnectTimeoutSeconds = 10;
    static constexpr int DefaultLowSpeedSeconds = 30;
    static constexpr int MaxRedirects = 5;
    // Streams the body into a file (its folder is created) instead of memory. With deleteOnAbort a failed or
    // aborted transfer removes the file. With keepInMemory the body is also kept in memory.
    void DownloadToFile(std::filesystem::path path, bool deleteOnAbort = true, bool keepInMemory = false);
    // Hands every body chunk to onChunk instead of keeping it (Data() stays empty); a false answer fails the
    // transfer as a data-processing error. onLength receives the announced content length when one arrives.
    void SetReceiveHandler(std::function<bool(std::span<const std::uint8_t>)> onChunk,
                           std::function<void(std::uint64_t)> onLength = {});
    // Refuses a body of more than this many bytes (the transfer fails as a data-processing error): at once when
    // the announced length is over it, else when the bytes received pass it.
    void SetMaxBodyBytes(std::uint64_t bytes) { _maxBodyBytes = bytes; }

    // Starts the transfer; it advances with the frames. Sending twice is an InvalidOperationException.
    void Send();
    void Abort();

    bool IsDone() const { return _result != Result::InProgress; }
    Result GetResult() const { return _result; }
    long ResponseCode() const { return _responseCode; }
    const std::string& Error() const { return _error; }
    // 0 to 1; -1 when the size is unknown.
    float DownloadProgress() const;
    std::uint64_t DownloadedBytes() const { return _received; }
    const std::vector<std::uint8_t>& Data() const { return _data; }
    std::string Text() const { return std::string(_data.begin(), _data.end()); }
    std::string GetResponseHeader(const std::string& name) const;

private:
    friend struct Transfers;
    WebRequest() = default;
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    void Finish(int curlCode);
    void Fail(Result result, std::string error);
    // Points the handle at the current url, method and headers.
    void Configure();
    // After a 3xx: sets up the next hop and gives true, or gives false with the failure recorded.
    bool Redirect();
    bool IsRedirectStatus() const { return _status >= 300 && _status < 400; }

    std::string _url, _method;
    std::string _requestUrl;  // as created (Url() keeps it); _url is the current hop
    std::vector<std::uint8_t> _body;
    std::vector<std::pair<std::string, std::string>> _headers;  // in the order set
    // The header lines of the latest response as received (read by GetResponseHeader).
    std::string _responseHeaders;
    int _timeoutSeconds = 0;
    int _connectTimeoutSeconds = DefaultConnectTimeoutSeconds;
    long _lowSpeedBytes = 1;
    int _lowSpeedSeconds = DefaultLowSpeedSeconds;
    bool _followRedirects = true;
    int _redirects = 0;
    long _status = 0;  // of the latest status line
    bool _tooLarge = false;
    std::filesystem::path _file;
    bool _toFile = false, _deleteOnAbort = true, _keepInMemory = true;
    std::uint64_t _maxBodyBytes = 1ull << 31;
    std::function<bool(std::span<const std::uint8_t>)> _onChunk;
    std::function<void(std::uint64_t)> _onLength;
    void* _curl = nullptr;
    void* _headerList = nullptr;
    void* _fileHandle = nullptr;
    bool _sent = false;
    bool _writeFailed = false;
    Result _result = Result::InProgress;
    long _responseCode = 0;
    std::string _error;
    std::vector<std::uint8_t> _data;
    std::uint64_t _received = 0, _expected = 0;
    char _errorBuffer[256] = {};
};

// Sends the request (when it has not been sent) and completes when it is done; never throws for HTTP failures:
// read GetResult().
Tasks::Task<void> SendAsync(std::shared_ptr<WebRequest> request);

}  // namespace Net
