#pragma once
// Small game-thread helpers: random numbers with fixed bound rules, count-down texts, links, the clipboard and
// clearing an object's hierarchy.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/NullableString.h"
#include "platform/engine/GameObject.h"
#include "platform/json/Json.h"

// An 8-bit colour.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

class Utils {
public:
    static inline const std::string TimeFormat = "{0}:{1}";
    static inline const std::string HHmmssFormat = "{0}:{1}:{2}";

    // [0, a): the upper bound is excluded (0 when a <= 0).
    static int Random(int a);
    // [min, max]: the upper bound is included (min when max < min).
    static int Random(int min, int max);
    // Between min and max, both included.
    static float RandomF(float min, float max);
    static bool RandomByPercent(int percent) { return Random(100) < percent; }
    static bool InRange(int value, int from, int to);
    // A T read from JSON text through the default resolver chain; a failure passes on as the JSON error kind.
    template <class T>
    static T GetDataFromJson(std::string_view json) {
        return Json::Deserialize<T>(json);
    }
    static bool InRange(float value, float from, float to);
    static float EaseOutQuint(float start, float end, float value);
    static float PercentToDecimalPoint(float value) { return value / 100.0f; }

    // "mm:ss" with minutes never carried into hours: 75 gives 01:15, 6000 gives 100:00.
    static std::string SecondToTimeString(int seconds);
    // "HH:mm:ss": 3725 gives 01:02:05.
    static std::string SecToHHmmssString(int seconds);
    static int HHmmssToSec(int hours, int minutes, int seconds) { return hours * 3600 + minutes * 60 + seconds; }
    // "HH:mm～HH:mm".
    static std::string DateTimeToPeriod(Sys::DateTime start, Sys::DateTime end);
    // The floor of the number's seven-digit text, so that 2.9999999 gives 3.
    static int FloorToInt(float value);
    static int GetNewLineNum(const Sys::NullableString& text);
    // "#RRGGBB" in upper-case hexadecimal, without alpha.
    static std::string Color2RGB(Color32 color);

    static void CopyClipboard(const std::string& text);
    static void OpenURL(const std::string& url);
    static bool IsNetworkConnection();

    // The objects of every active transform below root, root first, depth first; empty for null.
    static std::vector<Engine::Ref<Engine::GameObject>> GetChildren(const Engine::Ref<Engine::GameObject>& root);
    // Destroys every object of GetChildren except root itself (at the end of the frame).
    static void ChildDestroy(const Engine::Ref<Engine::GameObject>& root);
};
