#pragma once
// How the attribution service is started, and the event tokens the game tracks. The tokens are build settings
// (content/settings/build_settings.ini).

#include <string_view>

#include "content/settings/BuildSettings.h"
#include "platform/services/Attribution.h"

class AdjustConst {
public:
    static constexpr Services::AttributionLogLevel LogLevel = Services::AttributionLogLevel::Info;  // 3
    static constexpr bool EventBuffering = false;
    static constexpr bool SendInBackground = false;
    static constexpr bool LaunchDeferredDeeplink = true;
    // The application token: 12 lower-case letters and digits.
    static constexpr std::string_view AppToken = BuildSettings::AttributionAppToken;
    // Sent once, when the tutorial ends.
    static constexpr std::string_view EventTokenTutorialEnd = BuildSettings::AttributionTutorialEndToken;
};
