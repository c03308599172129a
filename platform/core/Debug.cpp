/*
 * Routes log lines to one process-wide handler that can be swapped while other threads log. The
 * Debug functions build no text themselves: they load the current handler and forward to it, and
 * both handlers turn an exception into a line of type Exception through DescribeException.
 * CaptureLogHandler guards its entries with a mutex, and ScopedLogCapture swaps such a handler in
 * and puts the previous one back.
 */
#include "platform/core/Debug.h"

#include <atomic>
#include <iostream>

#include "platform/core/Exception.h"

namespace Sys {
namespace {

// Built on first use, so logging works even during static initialisation. The initialiser calls
// DefaultLogHandler(), so a handler is there from the start.
std::atomic<std::shared_ptr<ILogHandler>>& Current() {
    static std::atomic<std::shared_ptr<ILogHandler>> current{Debug::DefaultLogHandler()};
    return current;
}

std::string DescribeException(const std::exception& e) {
    std::string text = TypeNameOf(e);
    text += ": ";
    text += e.what();
    return text;
}

}  // namespace

const char* LogTypeName(LogType type) noexcept {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    // Reached only by a value outside the enum, for example one cast from an integer.
    return "Log";
}

void Debug::Log(std::string_view message, const void* context) { LogFormat(LogType::Log, context, message); }
void Debug::LogWarning(std::string_view message, const void* context) { LogFormat(LogType::Warning, context, message); }
void Debug::LogError(std::string_view message, const void* context) { LogFormat(LogType::Error, context, message); }

void Debug::LogFormat(LogType type, const void* context, std::string_view message) {
    // load() returns an owning copy, so the handler outlives this call even if another thread
    // replaces it meanwhile.
    if (auto handler = Current().load()) handler->LogFormat(type, context, message);
}

void Debug::LogException(const std::exception& exception, const void* context) {
    if (auto handler = Current().load()) handler->LogException(exception, context);
}

void Debug::LogCurrentException(const void* context) {
    try {
        // Rethrows the exception in flight to recover its type. With no exception being handled,
        // this statement ends in std::terminate.
        throw;
    } catch (const std::exception& e) {
        LogException(e, context);
    } catch (...) {
        LogFormat(LogType::Exception, context, "unknown exception");
    }
}

std::shared_ptr<ILogHandler> Debug::SetLogHandler(std::shared_ptr<ILogHandler> handler) {
    if (!handler) handler = DefaultLogHandler();
    // The exchange is one atomic step, so two threads swapping at once each get back a different
    // predecessor.
    return Current().exchange(std::move(handler));
}

std::shared_ptr<ILogHandler> Debug::GetLogHandler() { return Current().load(); }

std::shared_ptr<ILogHandler> Debug::DefaultLogHandler() {
    static const std::shared_ptr<ILogHandler> console = std::make_shared<ConsoleLogHandler>();
    return console;
}

void ConsoleLogHandler::LogFormat(LogType type, const void*, std::string_view message) {
    std::string line = "[";
    line += LogTypeName(type);
    line += "] ";
    line += message;
    line += '\n';
    std::cerr << line << std::flush;
}

void ConsoleLogHandler::LogException(const std::exception& exception, const void* context) {
    LogFormat(LogType::Exception, context, DescribeException(exception));
}

void CaptureLogHandler::LogFormat(LogType type, const void*, std::string_view message) {
    std::lock_guard lock(_mutex);
    _entries.push_back({type, std::string(message)});
}

void CaptureLogHandler::LogException(const std::exception& exception, const void* context) {
    LogFormat(LogType::Exception, context, DescribeException(exception));
}

std::vector<LogEntry> CaptureLogHandler::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

// Takes no lock itself: Count locks the non-recursive _mutex, and holding it here would deadlock.
bool CaptureLogHandler::Contains(std::string_view part) const { return Count(part) > 0; }

bool CaptureLogHandler::Contains(LogType type, std::string_view part) const {
    std::lock_guard lock(_mutex);
    for (const auto& e : _entries)
        if (e.type == type && e.message.find(part) != std::string::npos) return true;
    return false;
}

int CaptureLogHandler::Count(LogType type) const {
    std::lock_guard lock(_mutex);
    int n = 0;
    for (const auto& e : _entries) n += e.type == type ? 1 : 0;
    return n;
}

// Counts entries, not occurrences: "aa" in the single entry "aaaa" gives 1. An empty part matches
// each entry.
int CaptureLogHandler::Count(std::string_view part) const {
    std::lock_guard lock(_mutex);
    int n = 0;
    for (const auto& e : _entries) n += e.message.find(part) != std::string::npos ? 1 : 0;
    return n;
}

void CaptureLogHandler::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

// _capture is declared before _previous and so is initialised first, which the SetLogHandler call
// relies on. Nested captures must end in reverse order, or an outer handler is restored too early.
ScopedLogCapture::ScopedLogCapture()
    : _capture(std::make_shared<CaptureLogHandler>()), _previous(Debug::SetLogHandler(_capture)) {}

ScopedLogCapture::~ScopedLogCapture() { Debug::SetLogHandler(_previous); }

}  // namespace Sys
