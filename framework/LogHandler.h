#pragma once
// A log sink that keeps the last KeepLogLimit lines in memory and forwards every call to the sink that was in
// place when it was installed. Nothing installs it by default.

#include <list>
#include <memory>
#include <string>

#include "platform/core/Debug.h"

namespace Orvane {

class LogHandler final : public Sys::ILogHandler {
public:
    static constexpr int KeepLogLimit = 100;

    // Creates a handler and installs it as the log sink.
    static std::shared_ptr<LogHandler> Install();

    void LogFormat(Sys::LogType type, const void* context, std::string_view message) override;
    void LogException(const std::exception& exception, const void* context) override;
    const std::list<std::string>& Logs() const { return _logs; }

private:
    LogHandler() = default;
    std::list<std::string> _logs;
    std::shared_ptr<Sys::ILogHandler> _defaultLogHandler;
};

}  // namespace Orvane
