#include "app/common/state/AppInfo.h"

#include <utility>

AppInfo::AppInfo() : AppInfo(PlatformOf(Engine::Application::Platform()), Engine::Application::Version(), 0) {}

AppInfo::AppInfo(::Platform platform, std::string appVersion, std::int32_t buildNo)
    : _platform(platform), _appVersion(std::move(appVersion)), _buildNo(buildNo) {}

::Platform AppInfo::PlatformOf(Engine::RuntimePlatform platform) {
    switch (platform) {
        case Engine::RuntimePlatform::IPhonePlayer:
        case Engine::RuntimePlatform::OSXPlayer:
        case Engine::RuntimePlatform::OSXEditor:
            return ::Platform::iOS;
        default:
            return ::Platform::Android;
    }
}
