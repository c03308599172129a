/*
 * Collects small helpers for random numbers, ranges, easing, text formatting, device services and
 * object trees. Both random functions draw from the generator in GlobalRandom, so its seed
 * determines their sequence and each call advances it.
 */
#include "app/common/Utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "app/common/StandIns.h"
#include "platform/core/Format.h"
#include "platform/core/NumberFormat.h"
#include "platform/engine/Application.h"
#include "platform/engine/Screen.h"

// The upper bound is exclusive: Random(3) gives 0, 1 or 2.
int Utils::Random(int a) { return a <= 0 ? 0 : Random(0, a - 1); }

int Utils::Random(int min, int max) {
    // The distribution requires min not to exceed max, so a reversed range returns min without
    // drawing a number.
    if (max < min) return min;
    std::uniform_int_distribution<long long> range(min, max);
    return static_cast<int>(range(GlobalRandom::Generator()));
}

float Utils::RandomF(float min, float max) {
    auto& generator = GlobalRandom::Generator();
    // Scales the draw to 0 through 1, both ends included, so max itself can occur.
    const double t = static_cast<double>(generator() - std::mt19937::min()) /
                     static_cast<double>(std::mt19937::max() - std::mt19937::min());
    return static_cast<float>(min + (static_cast<double>(max) - min) * t);
}

// Both ends count as inside, and the bounds may come in either order.
bool Utils::InRange(int value, int from, int to) { return std::min(from, to) <= value && value <= std::max(from, to); }
bool Utils::InRange(float value, float from, float to) { return std::min(from, to) <= value && value <= std::max(from, to); }

float Utils::EaseOutQuint(float start, float end, float value) {
    // Runs from -1 to 0 as value goes from 0 to 1. At 0.5 the fifth power is -0.03125, so 96.875%
    // of the way is already covered.
    const float v = value - 1;
    return (end - start) * (v * v * v * v * v + 1) + start;
}

std::string Utils::SecondToTimeString(int seconds) {
    // Minutes do not wrap into hours: 3725 seconds gives 62 and 05.
    return Sys::Format(TimeFormat, Sys::ToString(seconds / 60, "00"), Sys::ToString(seconds % 60, "00"));
}

std::string Utils::SecToHHmmssString(int seconds) {
    // Here 3725 seconds gives 01, 02 and 05.
    return Sys::Format(HHmmssFormat, Sys::ToString(seconds / 3600, "00"), Sys::ToString(seconds % 3600 / 60, "00"),
                       Sys::ToString(seconds % 60, "00"));
}

std::string Utils::DateTimeToPeriod(Sys::DateTime start, Sys::DateTime end) {
    return start.ToString("HH:mm") + "～" + end.ToString("HH:mm");
}

int Utils::FloorToInt(float value) {
    const std::string text = Sys::ToString(value);
    // Floors the number as printed, not the binary float; -1.5 becomes -2.
    return static_cast<int>(std::floor(std::strtod(text.c_str(), nullptr)));
}

int Utils::GetNewLineNum(const Sys::NullableString& text) {
    if (text.IsNull()) return 0;
    return static_cast<int>(std::count(text.Value().begin(), text.Value().end(), '\n'));
}

std::string Utils::Color2RGB(Color32 color) {
    char buffer[8];
    // Seven characters and the terminator fill the buffer exactly; alpha is left out.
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
    // The root is spared because the search that fills the list starts at it.
    for (auto& child : GetChildren(root))
        if (child != root) Engine::Object::Destroy(child.Get());
}
