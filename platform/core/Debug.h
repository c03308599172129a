#pragma once
// The console log. Lines go to the installed log handler (stderr by default); tests install a CaptureLogHandler.
// Messages are passed through untouched, rich-text colour tags included. Safe to call from any thread.

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Sys {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type) noexcept;

// A log sink. `context` is the engine object the line is about, or null.
class ILogHandler {
public:
    virtual ~ILogHandler() = default;
    virtual void LogFormat(LogType type, const void* context, std::string_view message) = 0;
    virtual void LogException(const std::exception& exception, const void* context) = 0;
};

class Debug {
public:
    static void Log(std::string_view message, const void* context = nullptr);
    static void LogWarning(std::string_view message, const void* context = nullptr);
    static void LogError(std::string_view message, const void* context = nullptr);
    static void LogException(const std::exception& exception, const void* context = nullptr);
    // Logs the exception currently being handled (inside a catch block).
    static void LogCurrentException(const void* context = nullptr);
    static void LogFormat(LogType type, const void* context, std::string_view message);

    // Installs a handler and returns the one it replaces. A null handler restores the default one.
    static std::shared_ptr<ILogHandler> SetLogHandler(std::shared_ptr<ILogHandler> handler);
    static std::shared_ptr<ILogHandler> GetLogHandler();
    static std::shared_ptr<ILogHandler> DefaultLogHandler();
};

// Writes "[Warning] message" lines to stderr.
class ConsoleLogHandler final : public ILogHandler {
public:
    void LogFormat(LogType type, const void* context, std::string_view message) override;
    void LogException(const std::exception& exception, const void* context) override;
};

struct LogEntry {
    LogType type;
    std::string message;
};

// Keeps every line in memory, for tests. Exceptions are kept as "<Kind>: <message>" with type Exception.
class CaptureLogHandler final : public ILogHandler {
public:
    void LogFormat(LogType type, const void* context, std::string_view message) override;
    void LogException(const std::exception& exception, const void* context) override;

    std::vector<LogEntry> Entries() const;
    bool Contains(std::string_view part) const;
    bool Contains(LogType type, std::string_view part) const;
    int Count(LogType type) const;
    int Count(std::string_view part) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<LogEntry> _entries;
};

// Installs a CaptureLogHandler for the lifetime of the object and restores the previous handler afterwards.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    CaptureLogHandler& Log() { return *_capture; }
    CaptureLogHandler* operator->() { return _capture.get(); }

private:
    std::shared_ptr<CaptureLogHandler> _capture;
    std::shared_ptr<ILogHandler> _previous;
};

}  // namespace Sys
