/*
 * Keeps a copy of each start, event and revenue under one mutex and answers through the delegates
 * of the configuration it was started with. A start reports through its own delegates, while an
 * event looks up the delegate of the latest start, so events need a start before them to be
 * answered. Console lines are written and jobs dispatched after the mutex is released.
 */
#include "platform/services/HeadlessAttribution.h"

#include "platform/core/Debug.h"
#include "platform/core/NumberFormat.h"

namespace Services {

namespace {

// Any value other than Production is reported as sandbox.
const char* Name(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

const char* OnOff(bool value) { return value ? "on" : "off"; }

}  // namespace

std::vector<AttributionConfig> HeadlessAttribution::Starts() const {
    std::lock_guard lock(_mutex);
    return _starts;
}

std::vector<std::string> HeadlessAttribution::Events() const {
    std::lock_guard lock(_mutex);
    return _events;
}

std::vector<AdRevenue> HeadlessAttribution::Revenues() const {
    std::lock_guard lock(_mutex);
    return _revenues;
}

void HeadlessAttribution::Start(const AttributionConfig& config) {
    {
        std::lock_guard lock(_mutex);
        _starts.push_back(config);
    }
    if (_logCalls) {
        std::string line = "[attribution] start: ";
        // Only the token's length goes into the line, so a missing or cut-off token can be noticed
        // without printing it.
        line.append(Name(config.Environment))
            .append(", app token of ")
            .append(std::to_string(config.AppToken.size()))
            .append(" characters, log level ")
            .append(std::to_string(static_cast<int>(config.LogLevel)))
            .append(", send in background ")
            .append(OnOff(config.SendInBackground))
            .append(", event buffering ")
            .append(OnOff(config.EventBuffering))
            .append(", deferred deep links ")
            .append(OnOff(config.LaunchDeferredDeeplink));
        Sys::Debug::Log(line);
    }
    // The job gets copies of the delegates, because config is a reference that may be gone by the
    // time the job runs. Either delegate may be empty, and the log line comes before the session
    // result.
    auto log = config.LogDelegate;
    auto session = config.SessionSuccessDelegate;
    std::string started = "Stand-in attribution started in ";
    started.append(Name(config.Environment));
    _thread.Dispatch([log, session, started] {
        if (log) log(started);
        if (session) session(AttributionResult{"Session tracked", "", false});
    });
}

void HeadlessAttribution::TrackEvent(const std::string& eventToken) {
    std::function<void(const AttributionResult&)> success;
    {
        std::lock_guard lock(_mutex);
        _events.push_back(eventToken);
        // After several starts the last one's delegate answers. An event tracked before any start
        // is still recorded but gets no callback.
        if (!_starts.empty()) success = _starts.back().EventSuccessDelegate;
    }
    if (_logCalls) {
        std::string line = "[attribution] event: ";
        line.append(eventToken);
        Sys::Debug::Log(line);
    }
    if (success) {
        _thread.Dispatch([success, eventToken] { success(AttributionResult{"Event tracked", eventToken, false}); });
    }
}

// Revenue is recorded and perhaps logged, but unlike an event it has no callback.
void HeadlessAttribution::TrackAdRevenue(const AdRevenue& revenue) {
    {
        std::lock_guard lock(_mutex);
        _revenues.push_back(revenue);
    }
    if (_logCalls) {
        std::string line = "[attribution] ad revenue: ";
        line.append(revenue.Source).append(" ").append(Sys::ToString(revenue.Amount)).append(" ").append(revenue.Currency);
        Sys::Debug::Log(line);
    }
}

}  // namespace Services
