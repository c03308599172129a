/*
 * Holds screen, device and clipboard values in process memory behind static accessors. Each group
 * sits in a function-local static that is created with its defaults on first use. Setters
 * overwrite the stored values directly; a changed screen size or a screen reset also signals
 * detail::GeometryChanged.
 */
#include "platform/engine/Screen.h"

#include <sys/utsname.h>

#include "platform/engine/Changes.h"

namespace Engine {
namespace {

struct ScreenState {
    int width = 1080, height = 1920;
    Rect safeArea{0, 0, 1080, 1920};
    // False until SetSafeArea is called; while false, the safe area follows the screen size.
    bool safeAreaSet = false;
    float dpi = 440;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    bool portrait = true, portraitUpsideDown = false, landscapeLeft = false, landscapeRight = false;
    int sleepTimeout = SleepTimeout::SystemSetting;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}

// Joins the kernel name and release with a space, and falls back to a fixed name if uname fails.
std::string DefaultOs() {
    struct utsname u {};
    if (uname(&u) == 0) return std::string(u.sysname) + " " + u.release;
    return "Linux";
}

struct DeviceState {
    std::string model = "Desktop";
    std::string os = DefaultOs();
    std::string id = "00000000-0000-0000-0000-000000000000";
    float battery = -1;
};
DeviceState& D() {
    static DeviceState d;
    return d;
}

std::string& ClipboardText() {
    static std::string text;
    return text;
}

}  // namespace

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
void Screen::SetSize(int width, int height) {
    // Compared before the stored size is overwritten, so setting the same size again signals
    // nothing.
    if (width != S().width || height != S().height) detail::GeometryChanged();
    S().width = width;
    S().height = height;
    // SetSize(800, 600) gives a safe area of 0, 0, 800, 600, but a rectangle given to SetSafeArea
    // survives later resizes.
    if (!S().safeAreaSet) S().safeArea = Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
}
Rect Screen::SafeArea() { return S().safeArea; }
void Screen::SetSafeArea(Rect area) {
    S().safeArea = area;
    S().safeAreaSet = true;
}
float Screen::Dpi() { return S().dpi; }
ScreenOrientation Screen::Orientation() { return S().orientation; }
void Screen::SetOrientation(ScreenOrientation o) { S().orientation = o; }
bool Screen::AutorotateToPortrait() { return S().portrait; }
bool Screen::AutorotateToPortraitUpsideDown() { return S().portraitUpsideDown; }
bool Screen::AutorotateToLandscapeLeft() { return S().landscapeLeft; }
bool Screen::AutorotateToLandscapeRight() { return S().landscapeRight; }
void Screen::SetAutorotate(bool portrait, bool upsideDown, bool left, bool right) {
    S().portrait = portrait;
    S().portraitUpsideDown = upsideDown;
    S().landscapeLeft = left;
    S().landscapeRight = right;
}
int Screen::GetSleepTimeout() { return S().sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { S().sleepTimeout = timeout; }
void Screen::ResetForTests() {
    // Replacing the whole state also clears safeAreaSet, so the safe area tracks the size again.
    // The signal follows even if the size was already the default.
    S() = ScreenState{};
    detail::GeometryChanged();
}

const std::string& SystemInfo::DeviceModel() { return D().model; }
// The reference points into the shared state, so a later set or reset changes what a caller sees
// through it; copy the string to keep the old value.
const std::string& SystemInfo::OperatingSystem() { return D().os; }
const std::string& SystemInfo::DeviceUniqueIdentifier() { return D().id; }
void SystemInfo::SetDeviceModel(std::string model) { D().model = std::move(model); }
void SystemInfo::SetOperatingSystem(std::string os) { D().os = std::move(os); }
float SystemInfo::BatteryLevel() { return D().battery; }
void SystemInfo::SetBatteryLevel(float level) { D().battery = level; }
// Builds a fresh DeviceState, which asks uname again and drops any name set by hand.
void SystemInfo::ResetForTests() { D() = DeviceState{}; }

void Clipboard::SetText(const std::string& text) { ClipboardText() = text; }
const std::string& Clipboard::Text() { return ClipboardText(); }

}  // namespace Engine
