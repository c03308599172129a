/*
 * Puts itself in front of the current log sink, so a message is recorded here first and then
 * passed on to the sink it replaced.
 */
#include "framework/LogHandler.h"

namespace Orvane {

std::shared_ptr<LogHandler> LogHandler::Install() {
    std::shared_ptr<LogHandler> handler(new LogHandler());
    handler->_defaultLogHandler = Sys::Debug::SetLogHandler(handler);
    return handler;
}

void LogHandler::LogFormat(Sys::LogType type, const void* context, std::string_view message) {
    _logs.emplace_back(message);
    // The new line is already in the list here, so the 101st message drops the first and 100
    // remain.
    if (static_cast<int>(_logs.size()) > KeepLogLimit) _logs.pop_front();
    if (_defaultLogHandler) _defaultLogHandler->LogFormat(type, context, message);
}

// Exceptions are only forwarded; they do not enter the kept lines.
void LogHandler::LogException(const std::exception& exception, const void* context) {
    if (_defaultLogHandler) _defaultLogHandler->LogException(exception, context);
}

}  // namespace Orvane
