/*
 * Configures and starts the attribution service and forwards event tokens to it. Initialize fills
 * one config from AdjustConst, adds callbacks that only write to the debug log, and hands it over
 * in its last step. AdjustTrackSimpleEvent then talks to the service directly, so the manager
 * keeps no state for it here.
 */
#include "app/common/services/AdjustManager.h"

#include "app/common/services/AdjustConst.h"
#include "platform/core/Debug.h"
#include "platform/services/Attribution.h"

namespace {

using Services::AttributionInfo;
using Services::AttributionResult;

// Builds a single line such as "attribution event failed: timeout (abc) (will retry)". The token
// part is left out when empty, and the retry part appears only when WillRetry is set.
void Write(const char* what, const AttributionResult& result) {
    std::string line = what;
    line.append(": ").append(result.Message);
    if (!result.EventToken.empty()) line.append(" (").append(result.EventToken).append(")");
    if (result.WillRetry) line.append(" (will retry)");
    Sys::Debug::Log(line);
}

}  // namespace

void AdjustManager::Initialize() {
    Services::AttributionConfig config;
    // AppToken is a string_view constant, so an owning string is built from it.
    config.AppToken = std::string(AdjustConst::AppToken);
    // The environment is fixed here, unlike the settings around it, which come from AdjustConst.
    config.Environment = Services::AttributionEnvironment::Production;
    config.LogLevel = AdjustConst::LogLevel;
    config.SendInBackground = AdjustConst::SendInBackground;
    config.EventBuffering = AdjustConst::EventBuffering;
    config.LaunchDeferredDeeplink = AdjustConst::LaunchDeferredDeeplink;
    // This and the other delegates capture nothing, so they do not depend on the manager's
    // lifetime.
    config.LogDelegate = [](const std::string& message) { Sys::Debug::Log(message); };
    config.AttributionChangedDelegate = [](const AttributionInfo& info) {
        std::string line = "attribution changed: network ";
        line.append(info.Network).append(", campaign ").append(info.Campaign);
        Sys::Debug::Log(line);
    };
    config.EventSuccessDelegate = [](const AttributionResult& r) { Write("attribution event succeeded", r); };
    config.EventFailureDelegate = [](const AttributionResult& r) { Write("attribution event failed", r); };
    config.SessionSuccessDelegate = [](const AttributionResult& r) { Write("attribution session succeeded", r); };
    config.SessionFailureDelegate = [](const AttributionResult& r) { Write("attribution session failed", r); };
    config.DeferredDeeplinkDelegate = [](const std::string& deeplink) {
        std::string line = "attribution deferred deep link: ";
        line.append(deeplink);
        Sys::Debug::Log(line);
    };
    // The config is moved away here, so every setting has to be made before this call.
    Services::Attribution::Start(std::move(config));
}

void AdjustManager::AdjustTrackSimpleEvent(const std::string& eventToken) { Services::Attribution::TrackEvent(eventToken); }
