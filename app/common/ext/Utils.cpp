/*
 * Stateless helpers over the shared random generator, the number and date formatter and the
 * engine's application services. Most are single expressions whose care lies in the bounds: which
 * end of a range is included, what null or reversed arguments give, and when rounding happens. The
 * hierarchy helpers build on each other, ChildDestroy working from the list that GetChildren
 * returns.
 */
#include "app/common/ext/Utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/core/Format.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Random.h"
#include "platform/engine/Application.h"
#include "platform/engine/Screen.h"

// The guard keeps an empty or reversed range from reaching the generator; a = 1 can only give 0.
int Utils::Random(int a) { return a <= 0 ? 0 : Sys::Random::Shared().RangeInt(0, a); }

int Utils::Random(int min, int max) {
    if (max < min) return min;
    // [min, max + 1), asked as [min - 1, max) + 1 when max + 1 would overflow.
    if (max == std::numeric_limits<int>::max()) {
        if (min == std::numeric_limits<int>::min()) return Sys::Random::Shared().RangeInt(min, max);
        // With min = 5 this draws from 4 up to the largest int minus one, and adding 1 afterwards
        // gives 5 up to the largest int.
        return Sys::Random::Shared().RangeInt(min - 1, max) + 1;
    }
    return Sys::Random::Shared().RangeInt(min, max + 1);
}

float Utils::RandomF(float min, float max) { return Sys::Random::Shared().RangeFloat(min, max); }

// The bounds may come in either order: InRange(5, 10, 1) is true.
bool Utils::InRange(int value, int from, int to) { return std::min(from, to) <= value && value <= std::max(from, to); }
bool Utils::InRange(float value, float from, float to) { return std::min(from, to) <= value && value <= std::max(from, to); }

float Utils::EaseOutQuint(float start, float end, float value) {
    // As value goes from 0 to 1, v goes from -1 to 0 and the fifth power plus 1 from 0 to 1.
    // Halfway from 0 to 100 gives 96.875. Nothing is clamped, so a value of 2 gives 200.
    const float v = value - 1;
    return (end - start) * (v * v * v * v * v + 1) + start;
}

std::string Utils::SecondToTimeString(int seconds) {
    return Sys::Format(TimeFormat, Sys::ToString(seconds / 60, "00"), Sys::ToString(seconds % 60, "00"));
}

std::string Utils::SecToHHmmssString(int seconds) {
    // % and / bind equally, left to right: 3725 % 3600 leaves 125, and 125 / 60 gives 2 minutes.
    return Sys::Format(HHmmssFormat, Sys::ToString(seconds / 3600, "00"), Sys::ToString(seconds % 3600 / 60, "00"),
                       Sys::ToString(seconds % 60, "00"));
}

std::string Utils::DateTimeToPeriod(Sys::DateTime start, Sys::DateTime end) {
    return start.ToString("HH:mm") + "～" + end.ToString("HH:mm");
}

int Utils::FloorToInt(float value) {
    const std::string text = Sys::ToString(value);
    // floor comes before the cast because the cast alone cuts toward zero: -1.5 must give -2, not
    // -1.
    return static_cast<int>(std::floor(std::strtod(text.c_str(), nullptr)));
}

int Utils::GetNewLineNum(const Sys::NullableString& text) {
    if (text.IsNull()) return 0;
    // Counts breaks, not lines: two lines joined by one break give 1.
    return static_cast<int>(std::count(text.Value().begin(), text.Value().end(), '\n'));
}

std::string Utils::Color2RGB(Color32 color) {
    // Exactly "#", six digits and the terminating zero; 8-bit channels cannot need more than two
    // digits each.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", color.r, color.g, color.b);
    return buffer;
}

void Utils::CopyClipboard(const std::string& text) { Engine::Clipboard::SetText(text); }
void Utils::OpenURL(const std::string& url) { Engine::Application::OpenURL(url); }

bool Utils::IsNetworkConnection() {
    return Engine::Application::InternetReachability() != Engine::NetworkReachability::NotReachable;
}

std::vector<Engine::Ref<Engine::GameObject>> Utils::GetChildren(const Engine::Ref<Engine::GameObject>& root) {
    std::vector<Engine::Ref<Engine::GameObject>> out;
    if (!root) return out;
    for (auto& t : root->GetComponentsInChildren<Engine::Transform>()) out.push_back(t->GameObjectRef());
    return out;
}

void Utils::ChildDestroy(const Engine::Ref<Engine::GameObject>& root) {
    // The list is complete before the first Destroy, and it holds descendants at every depth as
    // well as root, hence the test below.
    for (auto& child : GetChildren(root))
        if (child != root) Engine::Object::Destroy(child.Get());
}
