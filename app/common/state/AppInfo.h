#pragma once
// The application information, fixed at creation: the build's platform, version text and build number.

#include <cstdint>
#include <string>

#include "platform/engine/Application.h"

enum class Platform : std::int32_t { iOS = 1, Android = 2 };

class AppInfo {
public:
    // The running application's own values: iOS for an iPhone or macOS build, Android for every other build.
    AppInfo();
    AppInfo(::Platform platform, std::string appVersion, std::int32_t buildNo);

    static ::Platform PlatformOf(Engine::RuntimePlatform platform);

    ::Platform Platform() const { return _platform; }
    const std::string& AppVersion() const { return _appVersion; }
    std::int32_t BuildNo() const { return _buildNo; }

private:
    ::Platform _platform;
    std::string _appVersion;
    std::int32_t _buildNo;
};
