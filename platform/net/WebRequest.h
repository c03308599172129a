#pragma once
// HTTP requests driven by the frame loop without blocking it: transfers advance in the Initialization phase of
// every frame (libcurl's multi interface, non-blocking), so a task that awaits a request resumes on the main
// thread like any other wait. Only http and https are allowed; TLS peer and host verification stay on.
//
// Result kinds: Success (a complete answer with a status below 400), ConnectionError (no answer: refused,
// unresolved, timed out, TLS failure, cut-off transfer), ProtocolError (an answer with status 400 or more),
// DataProcessingError (the answer could not be stored, e.g. the target file could not be written).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/tasks/Task.h"

namespace Net {

enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

const char* ResultName(Result result);

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Post(std::string url, std::vector<std::uint8_t> body,
                                            std::string contentType = "application/json");
    ~WebRequest();

    const std::string& Url() const { return _url; }
    const std::string& Method() const { return _method; }
    void SetRequestHeader(const std::string& name, const std::string& value);
    // Seconds for the whole transfer; 0 means no limit.
    void SetTimeoutSeconds(int seconds) { _timeoutSeconds = seconds; }
    // Streams the body into a file (its folder is created) instead of memory. With deleteOnAbort a failed or
    // aborted transfer removes the file. With keepInMemory the body is also kept in memory.
    void DownloadToFile(std::filesystem::path path, bool deleteOnAbort = true, bool keepInMemory = false);
    // Hands every body chunk to onChunk instead of keeping it (Data() stays empty); a false answer fails the
    // transfer as a data-processing error. onLength receives the announced content length when one arrives.
    void SetReceiveHandler(std::function<bool(std::span<const std::uint8_t>)> onChunk,
                           std::function<void(std::uint64_t)> onLength = {});
    // Stops keeping more than this many body bytes in memory (the transfer fails as a data-processing error).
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

    std::string _url, _method;
    std::vector<std::uint8_t> _body;
    std::map<std::string, std::string> _headers;
    std::map<std::string, std::string> _responseHeaders;  // lower-case names
    int _timeoutSeconds = 0;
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
