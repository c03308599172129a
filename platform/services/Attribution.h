#pragma once
// The attribution and event-tracking service as the game sees it: configure and start it, track events by token
// and report ad revenue. The SDK sits behind IAttributionBackend and calls the configuration's callbacks on
// threads of its own; Attribution::Start wraps every callback so that it runs on the main loop.
//
// The backend is a stand-in (HeadlessAttribution by default; an engine reset puts a fresh one back).

#include <functional>
#include <memory>
#include <string>

namespace Services {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose = 1, Debug = 2, Info = 3, Warning = 4, Error = 5, Suppress = 6 };

// What the service reports about an attribution.
struct AttributionInfo {
    std::string Network;
    std::string Campaign;
};

// What the service reports about a tracked event or session.
struct AttributionResult {
    std::string Message;
    std::string EventToken;  // events only
    bool WillRetry = false;  // failures only
};

struct AttributionConfig {
    std::string AppToken;
    AttributionEnvironment Environment = AttributionEnvironment::Sandbox;
    AttributionLogLevel LogLevel = AttributionLogLevel::Info;
    bool SendInBackground = false;
    bool EventBuffering = false;
    bool LaunchDeferredDeeplink = true;
    // The SDK's own log lines.
    std::function<void(const std::string&)> LogDelegate;
    std::function<void(const AttributionInfo&)> AttributionChangedDelegate;
    std::function<void(const AttributionResult&)> EventSuccessDelegate;
    std::function<void(const AttributionResult&)> EventFailureDelegate;
    std::function<void(const AttributionResult&)> SessionSuccessDelegate;
    std::function<void(const AttributionResult&)> SessionFailureDelegate;
    std::function<void(const std::string& deeplink)> DeferredDeeplinkDelegate;
};

struct AdRevenue {
    std::string Source;
    double Amount = 0;
    std::string Currency;
};

// The SDK. Called on the main thread only.
class IAttributionBackend {
public:
    virtual ~IAttributionBackend() = default;
    virtual void Start(const AttributionConfig& config) = 0;
    virtual void TrackEvent(const std::string& eventToken) = 0;
    virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;
};

class Attribution {
public:
    // Main thread. Null puts a fresh default back.
    static void SetBackend(std::shared_ptr<IAttributionBackend> backend);
    static std::shared_ptr<IAttributionBackend> Backend();

    // Starts the service with the configuration; its callbacks will run on the main loop.
    static void Start(AttributionConfig config);
    static void TrackEvent(const std::string& eventToken);
    static void TrackAdRevenue(const AdRevenue& revenue);
};

}  // namespace Services
