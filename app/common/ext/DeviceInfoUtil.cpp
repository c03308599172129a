/*
 * Passes on the engine's device model text and reduces its operating-system text to one float. The
 * parser takes that text as a parameter, so it also works on strings that did not come from the
 * device.
 */
#include "app/common/ext/DeviceInfoUtil.h"

#include <algorithm>
#include <cstdlib>

#include "platform/engine/Screen.h"

std::string DeviceInfoUtil::GetDeviceModel() { return Engine::SystemInfo::DeviceModel(); }

float DeviceInfoUtil::GetOSVersion() { return ParseOSVersion(Engine::SystemInfo::OperatingSystem()); }

float DeviceInfoUtil::ParseOSVersion(const std::string& operatingSystem) {
    // The first match of ([0-9]+)(\.[0-9]+)*, scanned by hand.
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const size_t begin = std::find_if(operatingSystem.begin(), operatingSystem.end(), isDigit) - operatingSystem.begin();
    if (begin == operatingSystem.size()) return -1;
    size_t end = begin;
    while (end < operatingSystem.size() && isDigit(operatingSystem[end])) ++end;
    // A point is taken in only when a digit follows it, so "10." gives "10".
    while (end + 1 < operatingSystem.size() && operatingSystem[end] == '.' && isDigit(operatingSystem[end + 1])) {
        end += 2;
        while (end < operatingSystem.size() && isDigit(operatingSystem[end])) ++end;
    }
    const std::string text = operatingSystem.substr(begin, end - begin);
    char* parsedEnd = nullptr;
    const float value = std::strtof(text.c_str(), &parsedEnd);
    // strtof stops at a second point: "14.4" is read whole, while "14.4.1" leaves ".1" unread and
    // gives 0.
    return parsedEnd == text.c_str() + text.size() ? value : 0.0f;
}
