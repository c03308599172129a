/*
 * Converts scene numbers to names and back and lists all scenes, resting on one name table indexed
 * by scene number.
 */
#include "app/common/scenes/SceneConst.h"

#include "platform/core/Exception.h"

namespace {
const std::array<std::string, SceneConst::SceneCount>& Names() {
    // The order must match the enum values. A name missing here would still compile and leave an
    // empty string at the end of the array.
    static const std::array<std::string, SceneConst::SceneCount> names = {
        "Logo", "Title", "Home", "StoryList", "StoryPlay", "LmrPod", "LoginBonus",
        "Gacha", "Event", "Passport", "Download", "MouthTest", "CutInEdit"};
    return names;
}
}  // namespace

const std::string& SceneConst::Name(Scene scene) {
    const int index = static_cast<int>(scene);
    if (index < 0 || index >= SceneCount) throw Sys::ArgumentOutOfRangeException("scene");
    return Names()[static_cast<size_t>(index)];
}

// The match is exact, including case; an unknown name gives an empty optional, whereas Name throws
// for a bad number.
std::optional<SceneConst::Scene> SceneConst::FromName(const std::string& name) {
    for (int i = 0; i < SceneCount; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return static_cast<Scene>(i);
    return std::nullopt;
}

const std::array<SceneConst::Scene, SceneConst::SceneCount>& SceneConst::All() {
    static const std::array<Scene, SceneCount> all = [] {
        std::array<Scene, SceneCount> a{};
        // Counting from 0 works only while the enum values have no gaps.
        for (int i = 0; i < SceneCount; ++i) a[static_cast<size_t>(i)] = static_cast<Scene>(i);
        return a;
    }();
    return all;
}
