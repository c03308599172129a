/*
 * Reads the device model and turns the operating system text into a version number.
 */
#include "app/common/DeviceInfoUtil.h"

#include <cstdlib>
#include <regex>

#include "platform/engine/Screen.h"

std::string DeviceInfoUtil::GetDeviceModel() { return Engine::SystemInfo::DeviceModel(); }

float DeviceInfoUtil::GetOSVersion() { return ParseOSVersion(Engine::SystemInfo::OperatingSystem()); }

float DeviceInfoUtil::ParseOSVersion(const std::string& operatingSystem) {
    static const std::regex version("([0-9]+)(\\.[0-9]+)*");
    std::smatch match;
    // Text without digits gives -1. "iOS 16.4" gives 16.4; for "16.4.1" strtof stops after 16.4,
    // short of the end, so the result is 0.
    if (!std::regex_search(operatingSystem, match, version)) return -1;
    const std::string text = match.str(0);
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size() ? value : 0.0f;
}
