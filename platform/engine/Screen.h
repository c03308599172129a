#pragma once
// Screen and device facts. All are settings with plausible defaults (a 1080 x 1920 portrait phone); the window
// backend sets the real window size, tests set what they need.

#include <string>

#include "platform/engine/Math.h"

namespace Engine {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

namespace SleepTimeout {
constexpr int NeverSleep = -1;
constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
    // The part of the screen not covered by notches and rounded corners, in pixels from the bottom left.
    static Rect SafeArea();
    static void SetSafeArea(Rect area);
    static float Dpi();

    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static bool AutorotateToPortrait();
    static bool AutorotateToPortraitUpsideDown();
    static bool AutorotateToLandscapeLeft();
    static bool AutorotateToLandscapeRight();
    static void SetAutorotate(bool portrait, bool portraitUpsideDown, bool landscapeLeft, bool landscapeRight);

    // SleepTimeout::NeverSleep or SleepTimeout::SystemSetting.
    static int GetSleepTimeout();
    static void SetSleepTimeout(int timeout);

    static void ResetForTests();
};

class SystemInfo {
public:
    static const std::string& DeviceModel();
    static const std::string& OperatingSystem();
    static const std::string& DeviceUniqueIdentifier();
    static void SetDeviceModel(std::string model);
    static void SetOperatingSystem(std::string os);
    // Battery level from 0 to 1, or -1 when unknown.
    static float BatteryLevel();
    static void SetBatteryLevel(float level);
    static void ResetForTests();
};

// The system clipboard (the window backend forwards to the desktop's; headless keeps it in memory).
class Clipboard {
public:
    static void SetText(const std::string& text);
    static const std::string& Text();
};

}  // namespace Engine
