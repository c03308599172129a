#pragma once
// The attribution service without a server: records what it is asked and answers on its own thread as the
// service would, with a log line and a tracked session after a start and a tracked event after each event.
// With logCalls (a run of the client) every call is also written to the console; the application token is
// never written out.

#include <mutex>
#include <string>
#include <vector>

#include "platform/services/Attribution.h"
#include "platform/services/SdkThread.h"

namespace Services {

class HeadlessAttribution final : public IAttributionBackend {
public:
    explicit HeadlessAttribution(bool logCalls = false) : _logCalls(logCalls) {}

    // The configurations it was started with (callbacks included), the event tokens and the revenues, in order.
    std::vector<AttributionConfig> Starts() const;
    std::vector<std::string> Events() const;
    std::vector<AdRevenue> Revenues() const;
    SdkThread& Thread() { return _thread; }

    void Start(const AttributionConfig& config) override;
    void TrackEvent(const std::string& eventToken) override;
    void TrackAdRevenue(const AdRevenue& revenue) override;

private:
    const bool _logCalls;
    mutable std::mutex _mutex;
    std::vector<AttributionConfig> _starts;
    std::vector<std::string> _events;
    std::vector<AdRevenue> _revenues;
    SdkThread _thread;  // last: it ends first
};

}  // namespace Services
