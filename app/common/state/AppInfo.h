#pragma once
// The app's identity record sent to the game server: the platform number, the app version and the build number.
// This build is the Android one: a new record holds Android, VersionConst::VersionAndroid and
// VersionConst::BuildNumberAndroid.

#include <cstdint>
#include <string>

enum class Platform : std::int32_t { iOS = 1, Android = 2 };

class AppInfo {
public:
    AppInfo();

    ::Platform Platform() const { return _platform; }
    void SetPlatform(::Platform platform) { _platform = platform; }
    const std::string& AppVersion() const { return _appVersion; }
    void SetAppVersion(std::string appVersion) { _appVersion = std::move(appVersion); }
    std::int32_t BuildNo() const { return _buildNo; }
    void SetBuildNo(std::int32_t buildNo) { _buildNo = buildNo; }

private:
    ::Platform _platform;
    std::string _appVersion;
    std::int32_t _buildNo;
};
