#pragma once
// Device facts for the support form.

#include <string>

class DeviceInfoUtil {
public:
    static std::string GetDeviceModel();
    // The first "N(.N)*" of the operating-system text read as a number: -1 without a match, 0 when the match
    // is no single number (three components such as 14.4.1).
    static float GetOSVersion();
    static float ParseOSVersion(const std::string& operatingSystem);
};
